// A scene object: name, tag, active flag, transform, ordered children and components.
// Lookups by name and tag see active objects; child and component lookups throw BrokenScene
// through the require* forms so a handler stops where the scene lacks what it needs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Runtime;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Runtime& runtime, std::string name);
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  Runtime& runtime() const { return *runtime_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool removed() const { return removed_; }

  // Transform: local values relative to the parent; world values through the parent chain.
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  // Turns about the object's own axes by Euler degrees, one combined rotation.
  void rotateLocal(const glm::vec3& degrees);
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  GameObject* parent() const { return parent_; }
  // Re-parents at once, keeping the world pose (or, without it, the local values as they are);
  // nullptr makes it a top-level object of its scene.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  std::size_t childCount() const { return children_.size(); }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  GameObject& child(long long index) const;  // throws BrokenScene outside the range
  GameObject* findChild(const std::string& name) const;  // direct child, active or not
  GameObject& requireChild(const std::string& name) const;
  GameObject& root();
  // Names from the scene root joined by '/', for error lines and scripts.
  std::string path() const;

  template <class T>
  T* getComponent() const {
    for (auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->removed()) return typed;
    }
    return nullptr;
  }
  template <class T>
  T& requireComponent() const {
    if (T* c = getComponent<T>()) return *c;
    throw BrokenScene("object '" + path() + "' has no " + typeid(T).name() + " component");
  }
  Component* getComponentByName(const std::string& typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Adds a component built by the type registry; it wakes now when the object is active.
  Component& addComponent(std::shared_ptr<Component> component, const TypeInfo& type);
  template <class T>
  T& addComponent();

 private:
  friend class Runtime;
  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool removed_ = false;
  bool attached_ = false;  // a top-level object of the loaded scene or of the surviving set
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
