/*
 * Builds one physics body from an object's solid colliders and keeps it in line with the
 * component's life. Building happens once, on awake or earlier when something asks for the body,
 * and registers it with the physics system for events and for the step. Later calls pass through
 * to the world and do nothing while there is no body.
 */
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
  // The starting object is exempt, since it carries the rigidbody being built. A child with its
  // own rigidbody is skipped with its whole subtree, so no collider is claimed twice.
  if (!top && o.getComponent<Rigidbody>()) return;
  for (const auto& c : o.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger && !col->removed()) out.push_back(col);
  }
  for (const auto& child : o.children()) collectSolids(*child, false, out);
}

}  // namespace

physics::BodyId Rigidbody::ensureBody() {
  Physics* physics = Physics::current();
  // A call that arrives while the body is being built gets the still empty id instead of starting
  // a second body.
  if (body_ || building_ || !physics) return body_.id;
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
    // Brings the collider's centre into the body's unscaled frame. For a body at (10,0,0) without
    // rotation and a child at (12,0,0) with scale 2 and centre (0,1,0), the offset is (2,0,0) +
    // (0,2,0) = (2,2,0).
    const glm::vec3 offset = glm::inverse(turn) * (at.position() - origin) + relative * (col->center * scale);
    children.push_back({col->shape(scale), offset, relative});
    // Pushed in step with children, so a compound child's index in a contact event also picks its
    // object here.
    parts.push_back(&at);
    col->markPartOfBody();
  }
  physics::BodyDesc desc;
  if (children.empty()) {
    desc.shape = physics::ShapeDesc::sphere(0.1f);  // a body with no collider still falls
  } else if (children.size() == 1 && children[0].position == glm::vec3(0.0f) &&
             children[0].rotation == glm::quat(1, 0, 0, 0)) {
    // The comparison is exact: an offset or a rotation off by mere rounding takes the compound
    // path.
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
  // The id must be in the description before creation, because contact events identify bodies by
  // it.
  body_.userId = physics->newUserId();
  desc.userId = body_.userId;
  body_.id = physics->world().createBody(desc);
  // On failure nothing is bound and the id stays empty, so a later call tries again.
  if (body_) {
    BodyRole role;
    if (parts.size() > 1) role.parts = parts;
    physics->bind(body_.userId, body_.id, self, role);
    physics->addMover(*this);
  } else {
    log::error("rigidbody on '" + self.path() + "' could not be created");
  }
  building_ = false;
  return body_.id;
}

void Rigidbody::onEnable() { body_.setEnabled(true); }
void Rigidbody::onDisable() { body_.setEnabled(false); }

void Rigidbody::onDestroy() {
  // The mover list holds raw pointers; one left behind would be dereferenced by the next
  // physicsStep.
  if (Physics* p = Physics::current()) p->removeMover(*this);
  body_.release();
}

void Rigidbody::setKinematic(bool kinematic) {
  // Stored even without a body, since ensureBody reads it when it builds one.
  isKinematic = kinematic;
  if (Physics* p = Physics::current(); p && body_.id) p->world().setKinematic(body_.id, kinematic);
}

glm::vec3 Rigidbody::velocity() const {
  Physics* p = Physics::current();
  return p && body_ ? p->world().linearVelocity(body_.id).value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (Physics* p = Physics::current(); p && body_.id) p->world().setLinearVelocity(body_.id, v);
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
  if (Physics* p = Physics::current(); p && body_.id) p->world().setAngularVelocity(body_.id, v);
}

void Rigidbody::syncFromObject() {
  Physics* p = Physics::current();
  if (!p || !body_.id) return;
  const physics::Pose pose{gameObject().position(), gameObject().rotation()};
  // physicsStep comes here only for kinematic bodies, just before stepping; the other branch
  // serves code that has moved a dynamic body's object.
  if (isKinematic) {
    p->world().setKinematicTarget(body_.id, pose);
  } else {
    p->world().setPose(body_.id, pose);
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
