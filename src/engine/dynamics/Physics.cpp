/*
 * Steps the physics world and carries results between bodies and scene objects. Bodies are bound
 * under a user id, and the world's contact events come back with that id, which leads to the
 * objects and components to notify. Each step pushes kinematic poses in, advances the world,
 * copies dynamic poses out and then delivers events. Handlers may change bindings during delivery,
 * so the code there works on copies.
 */
#include "engine/dynamics/Physics.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/dynamics/Rigidbody.hpp"

namespace engine {
namespace {
Physics* currentPhysics = nullptr;
}

Physics::Physics(Runtime& runtime) : runtime_(runtime) { currentPhysics = this; }

Physics::~Physics() {
  if (currentPhysics == this) currentPhysics = nullptr;
}

Physics* Physics::current() { return currentPhysics; }

void Physics::bind(std::uint64_t userId, physics::BodyId body, GameObject& object, BodyRole role) {
  Binding b{body, Ref<GameObject>::to(&object), Ref<GameObject>::to(role.owner ? role.owner : &object), {}, role.trigger};
  for (GameObject* p : role.parts) b.parts.push_back(Ref<GameObject>::to(p));
  bindings_[userId] = std::move(b);
  // Only a body that belongs to its own object is entered here. One carried by another owner
  // reports events to it but is not found by bodyOwnedBy.
  if (!role.owner || role.owner == &object) owners_[&object] = userId;
}

GameObject* Physics::ownerOf(physics::BodyId body) const {
  for (const auto& [id, b] : bindings_) {
    if (b.body == body) return b.owner.get();
  }
  return nullptr;
}

void Physics::unbind(std::uint64_t userId) {
  auto it = bindings_.find(userId);
  if (it == bindings_.end()) return;
  for (auto o = owners_.begin(); o != owners_.end();) {
    // erase returns the next iterator, so the walk survives removals.
    o = o->second == userId ? owners_.erase(o) : std::next(o);
  }
  bindings_.erase(it);
}

physics::BodyId Physics::bodyOwnedBy(const GameObject& object) const {
  auto it = owners_.find(&object);
  if (it == owners_.end()) return {};
  auto b = bindings_.find(it->second);
  return b == bindings_.end() ? physics::BodyId{} : b->second.body;
}

physics::BodyId Physics::bodyAbove(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent()) {
    if (auto body = bodyOwnedBy(*o)) return body;
    // A rigidbody that has no body yet builds it here. The climb ends at this object even if
    // building fails and the id is empty.
    if (auto* rb = o->getComponent<Rigidbody>()) return rb->ensureBody();
  }
  return {};
}

float Physics::interpolation() const { return runtime_.physicsAlpha(); }

// With three parts, child 1 gives parts[1], while -1 or 3 falls back to the bound object, as does
// a part whose reference yields null.
GameObject* Physics::partOf(const Binding& binding, int child) const {
  if (child >= 0 && static_cast<std::size_t>(child) < binding.parts.size()) {
    if (GameObject* part = binding.parts[static_cast<std::size_t>(child)].get()) return part;
  }
  return binding.object.get();
}

void Physics::deliver(physics::ContactKind kind, const Binding& self, int selfChild, const Binding& other,
                      int otherChild, const physics::ContactEvent& e) {
  GameObject* hitPart = partOf(other, otherChild);
  GameObject* ownPart = partOf(self, selfChild);
  GameObject* owner = self.owner.get();
  if (!hitPart || !ownPart) return;
  // Holds the other object alive while several handlers in turn receive it.
  auto keepOther = hitPart->shared_from_this();
  std::vector<GameObject*> receivers{ownPart};
  if (owner && owner != ownPart) receivers.push_back(owner);
  for (GameObject* receiver : receivers) {
    if (!receiver->activeInHierarchy()) continue;
    // The list is copied because a handler may add or remove components; removed() is asked again
    // before each call for the same reason.
    for (const auto& c : std::vector(receiver->components())) {
      if (c->removed()) continue;
      runtime_.guard(c.get(), "physics event", [&] {
        switch (kind) {
          case physics::ContactKind::TriggerEnter: c->onTriggerEnter(*hitPart); break;
          case physics::ContactKind::TriggerStay: c->onTriggerStay(*hitPart); break;
          case physics::ContactKind::TriggerExit: c->onTriggerExit(*hitPart); break;
          case physics::ContactKind::CollisionEnter:
            c->onCollisionEnter(Collision{Ref<GameObject>::to(hitPart), e.point, e.normal});
            break;
          case physics::ContactKind::CollisionExit: break;
        }
      });
    }
  }
}

void Physics::removeMover(Rigidbody& body) { std::erase(movers_, &body); }

void Physics::physicsStep() {
  // Kinematic bodies follow their objects; dynamic bodies move theirs.
  std::vector<Rigidbody*> bodies;
  for (Rigidbody* rb : movers_) {
    // Disabled rigidbodies and those without a body sit out the whole step.
    if (rb->isActiveAndEnabled() && rb->body()) bodies.push_back(rb);
  }
  for (Rigidbody* rb : bodies) {
    // Targets must be set before the world steps, or kinematic bodies would trail their objects by
    // a step.
    if (rb->isKinematic) rb->syncFromObject();
  }
  world_.step();
  for (Rigidbody* rb : bodies) {
    if (rb->isKinematic) continue;
    if (auto pose = world_.pose(rb->body())) {
      rb->gameObject().setPosition(pose->position);
      rb->gameObject().setRotation(pose->rotation);
    }
  }
  const auto events = world_.events();  // handlers may create or remove bodies
  for (const auto& e : events) {
    auto self = bindings_.find(e.selfUserId);
    auto other = bindings_.find(e.otherUserId);
    // An earlier handler in this loop may have unbound either body, and its remaining events are
    // then dropped.
    if (self == bindings_.end() || other == bindings_.end()) continue;
    // Copies, because a handler that unbinds a body erases the map entry that deliver would still
    // be reading.
    const Binding selfSide = self->second, otherSide = other->second;
    deliver(e.kind, selfSide, e.selfChild, otherSide, e.otherChild, e);
    // When a sensor meets a car, the sensor's side is told first, then the car's. If both sides
    // are triggers, the second delivery is skipped.
    const bool triggerEvent = e.kind == physics::ContactKind::TriggerEnter || e.kind == physics::ContactKind::TriggerStay ||
                              e.kind == physics::ContactKind::TriggerExit;
    // The world reports a trigger overlap to the trigger; the body that entered hears of it too.
    if (triggerEvent && !otherSide.trigger) deliver(e.kind, otherSide, e.otherChild, selfSide, e.selfChild, e);
  }
}


}  // namespace engine
