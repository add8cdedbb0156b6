// Weak handles between objects and components. A handle to something that has been removed
// reads as missing and is never followed; using a missing handle breaks only the running handler.
#pragma once
#include <memory>
#include <string>

#include "engine/core/BrokenScene.hpp"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.weak()), label_(other.label()) {}

  // Handle to an object or component that is already owned by the scene.
  static Ref to(T* target) {
    if (!target) return {};
    return Ref(std::static_pointer_cast<T>(target->shared_from_this()));
  }

  T* get() const {
    auto held = target_.lock();
    if (!held || held->removed()) return nullptr;
    return held.get();  // the scene still owns it until the end of the frame
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &require(); }
  T& operator*() const { return require(); }
  T& require() const {
    T* target = get();
    if (!target) throw BrokenScene(std::string(label_) + " is missing");
    return *target;
  }
  bool operator==(const Ref& other) const { return get() == other.get(); }

  // Names the handle in the error line when it is missing (the field it fills, usually).
  void setLabel(const char* label) { label_ = label; }
  const char* label() const { return label_; }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
  const char* label_ = "reference";
};

}  // namespace engine
