/*
 * Keeps the object tree and its poses, and tells the runtime when a change switches part of the
 * tree on or off. World poses are computed on demand by walking the parent chain, so no cached
 * value can go stale. setActive, setParent and addComponent change the tree first and then call
 * wakeTree or disableTree, which run the component hooks.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  // Both states cover the whole parent chain, so under an inactive parent the flag changes without
  // any hook running.
  const bool wasActive = activeInHierarchy();
  active_ = active;
  if (!runtime_->isLive(*this) || removed_) return;
  const bool nowActive = activeInHierarchy();
  if (!wasActive && nowActive) runtime_->wakeTree(*this);
  if (wasActive && !nowActive) runtime_->disableTree(*this);
}

glm::mat4 GameObject::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 GameObject::worldMatrix() const {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 GameObject::position() const {
  return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

// Only rotations are combined here; scales along the chain play no part.
glm::quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void GameObject::setPosition(const glm::vec3& world) {
  localPosition = parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void GameObject::setRotation(const glm::quat& world) {
  // Undoes the parent's turn first: under a parent turned 90 degrees about y, a world turn of 90
  // about y gives a local turn of zero.
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void GameObject::rotateLocal(const glm::vec3& degrees) {
  // Multiplying on the right turns about the object's own axes; normalizing stops rounding drift
  // over many small turns.
  localRotation = glm::normalize(localRotation * glm::quat(glm::radians(degrees)));
}

glm::vec3 GameObject::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 GameObject::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 GameObject::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
  // cycle would make every walk up the chain endless.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) throw BrokenScene("object '" + path() + "' cannot become a child of its own descendant");
  }
  const bool wasLive = runtime_->isLive(*this);
  const bool wasActive = wasLive && activeInHierarchy();
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  // The old parent's list may hold the last owning pointer, so this one keeps the object alive
  // between the two lists.
  auto self = shared_from_this();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  } else if (wasLive) {
    runtime_->detachRoot(*this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(self);
  } else if (wasLive) {
    runtime_->attachRoot(self);
  }
  // Runs after parent_ has changed, because both setters convert through the new parent.
  // localScale is left alone, so a differently scaled parent changes the world size.
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  const bool nowLive = runtime_->isLive(*this);
  const bool nowActive = nowLive && activeInHierarchy();
  // A move between two active places runs no hooks; only a change of the overall state does.
  if (!wasActive && nowActive) runtime_->wakeTree(*this);
  if (wasActive && !nowActive) runtime_->disableTree(*this);
}

GameObject& GameObject::child(long long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
    throw BrokenScene("object '" + path() + "' has no child at position " + std::to_string(index) + " (it has " +
                      std::to_string(children_.size()) + ")");
  }
  return *children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::findChild(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name_ == name && !c->removed_) return c.get();
  }
  return nullptr;
}

GameObject& GameObject::requireChild(const std::string& name) const {
  if (GameObject* c = findChild(name)) return *c;
  throw BrokenScene("object '" + path() + "' has no child named '" + name + "'");
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* GameObject::getComponentByName(const std::string& typeName) const {
  for (const auto& c : components_) {
    if (!c->removed() && c->type().name == typeName) return c.get();
  }
  return nullptr;
}

Component& GameObject::addComponent(std::shared_ptr<Component> component, const TypeInfo& type) {
  component->owner_ = this;
  component->type_ = &type;
  components_.push_back(component);
  // Visits the whole object again, but components already awake are skipped by their flags.
  if (runtime_->isLive(*this) && activeInHierarchy()) runtime_->wakeTree(*this);
  return *component;
}

}  // namespace engine
