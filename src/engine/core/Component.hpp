// Base of every behaviour attached to a scene object. Hooks run in the order wake, enable,
// start, per-step, per-frame, late, disable, destroy; the runtime guards each call.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;
class Runtime;
struct TypeInfo;

// What a collision tells the two bodies involved; the normal points towards the receiver.
struct Collision {
  Ref<GameObject> other;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onTriggerEnter(GameObject&) {}
  virtual void onTriggerStay(GameObject&) {}
  virtual void onTriggerExit(GameObject&) {}

  GameObject& gameObject() const { return *owner_; }
  Runtime& runtime() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool removed() const { return removed_; }

  // Runs one of this component's published handlers `seconds` of game time from now.
  // Every call schedules its own run; it is dropped with the object.
  void invoke(const std::string& handler, float seconds);
  // A step function resumed once per frame while it returns true; the first step runs now.
  void startRoutine(std::function<bool()> step);

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool removed_ = false;
  bool enableDelivered_ = false;  // onEnable ran and onDisable has not
};

}  // namespace engine
