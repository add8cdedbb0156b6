#include "engine/dynamics/Rigidbody.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/dynamics/Collider.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/dynamics/WorldScale.hpp"

namespace engine {
namespace {

// Solid colliders of the object and of children that have no body of their own.
void collectSolids(GameObject& o, bool top, std::vector<Collider*>& out) {
  if (!top && o.getComponent<Rigidbody>()) return;
  for (const auto& c : o.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger && !col->removed()) out.push_back(col);
  }
  for (const auto& child : o.children()) collectSolids(*child, false, out);
}

}  // namespace

physics::BodyId Rigidbody::ensureBody() {
  Physics* physics = Physics::current();
  if (body_ || building_ || !physics) return body_;
  building_ = true;
  GameObject& self = gameObject();
  std::vector<Collider*> solids;
  collectSolids(self, true, solids);
  const glm::vec3 origin = self.position();
  const glm::quat turn = self.rotation();
  std::vector<physics::CompoundChild> children;
  std::vector<GameObject*> parts;
  for (Collider* col : solids) {
    GameObject& at = col->gameObject();
    const glm::vec3 scale = worldScale(at);
    const glm::quat relative = glm::inverse(turn) * at.rotation();
    const glm::vec3 offset = glm::inverse(turn) * (at.position() - origin) + relative * (col->center * scale);
    children.push_back({col->shape(scale), offset, relative});
    parts.push_back(&at);
    col->markPartOfBody();
  }
  physics::BodyDesc desc;
  if (children.empty()) {
    desc.shape = physics::ShapeDesc::sphere(0.1f);  // a body with no collider still falls
  } else if (children.size() == 1 && children[0].position == glm::vec3(0.0f) &&
             children[0].rotation == glm::quat(1, 0, 0, 0)) {
    desc.shape = children[0].shape;
  } else {
    desc.shape = physics::ShapeDesc::compound(std::move(children));
  }
  desc.mass = mass;
  desc.kinematic = isKinematic;
  desc.position = origin;
  desc.rotation = turn;
  desc.friction = friction;
  desc.restitution = restitution;
  desc.linearDamping = linearDamping;
  desc.angularDamping = angularDamping;
  userId_ = physics->newUserId();
  desc.userId = userId_;
  body_ = physics->world().createBody(desc);
  if (body_) {
    BodyRole role;
    if (parts.size() > 1) role.parts = parts;
    physics->bind(userId_, body_, self, role);
  } else {
    log::error("rigidbody on '" + self.path() + "' could not be created");
  }
  building_ = false;
  return body_;
}

void Rigidbody::onEnable() {
  if (Physics* p = Physics::current(); p && body_) p->world().setEnabled(body_, true);
}

void Rigidbody::onDisable() {
  if (Physics* p = Physics::current(); p && body_) p->world().setEnabled(body_, false);
}

void Rigidbody::onDestroy() {
  if (Physics* p = Physics::current(); p && body_) {
    p->unbind(userId_);
    p->world().destroyBody(body_);
  }
  body_ = {};
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (Physics* p = Physics::current(); p && body_) p->world().setKinematic(body_, kinematic);
}

glm::vec3 Rigidbody::velocity() const {
  Physics* p = Physics::current();
  return p && body_ ? p->world().linearVelocity(body_).value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (Physics* p = Physics::current(); p && body_) p->world().setLinearVelocity(body_, v);
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
  if (Physics* p = Physics::current(); p && body_) p->world().setAngularVelocity(body_, v);
}

void Rigidbody::syncFromObject() {
  Physics* p = Physics::current();
  if (!p || !body_) return;
  const physics::Pose pose{gameObject().position(), gameObject().rotation()};
  if (isKinematic) {
    p->world().setKinematicTarget(body_, pose);
  } else {
    p->world().setPose(body_, pose);
  }
}

void Rigidbody::describe(TypeRegistry& types) {
  types.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("friction", &Rigidbody::friction)
      .field("restitution", &Rigidbody::restitution)
      .field("linearDamping", &Rigidbody::linearDamping)
      .field("angularDamping", &Rigidbody::angularDamping);
}

}  // namespace engine
