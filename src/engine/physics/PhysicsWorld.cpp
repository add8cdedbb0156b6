// The rigid-body world on Bullet: body slots, kinematic switching, glued triggers, stepping,
// events, raycasts and cars. Depends on Bullet, glm and the engine log.
#include "engine/physics/PhysicsWorld.hpp"

#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Checks.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/RayFilter.hpp"
#include "engine/physics/RaycastCar.hpp"
#include "engine/physics/ShapeBuilder.hpp"
#include "engine/physics/SlotTable.hpp"

namespace engine::physics {
namespace {

using namespace detail;

const btVector3 kZero(0, 0, 0);

// Broadphase groups decide which bodies can touch at all: collisions need a dynamic body,
// trigger overlaps need one body that can move (a kinematic sensor sees static volumes).
enum Group : int { Dynamic = 1, Static = 2, Kinematic = 4, StaticTrigger = 8, MovingTrigger = 16 };
constexpr int kAll = Dynamic | Static | Kinematic | StaticTrigger | MovingTrigger;

// Everything the world keeps for one body. Bullet holds raw pointers to the shape, the motion
// state and `info`, so the record has to outlive the body's time in the world. Members are
// destroyed in reverse order, which lets the body go before the motion state and shape it points
// to.
struct BodyRecord {
  ColliderInfo info;
  BuiltShape shape;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  float mass = 0.0f;
  btVector3 inertia{0, 0, 0};
  bool kinematic = false;
  bool enabled = true;
  bool inWorld = false;
  BodyId parent;  // glued trigger: follows the parent at `offset`
  btTransform offset = btTransform::getIdentity();
  Pose previous;
  Pose current;
  VehicleId vehicle;  // set on a car's chassis

  bool isStatic() const { return !kinematic && mass == 0.0f; }
  bool isDynamic() const { return !kinematic && mass > 0.0f; }
};

// The trigger flag is tested first, so a kinematic trigger lands in MovingTrigger and not in
// Kinematic.
int groupOf(const BodyRecord& r) {
  if (r.info.trigger) return r.isStatic() ? StaticTrigger : MovingTrigger;
  if (r.kinematic) return Kinematic;
  return r.isStatic() ? Static : Dynamic;
}

// Bullet pairs two bodies only if each one's mask contains the other's group, so the table must
// stay symmetric. Static lacks StaticTrigger and StaticTrigger lacks Static, hence two immobile
// bodies are not tested against each other.
int maskOf(int group) {
  switch (group) {
    case Static: return Dynamic | MovingTrigger;
    case Kinematic: return Dynamic | StaticTrigger | MovingTrigger;
    case StaticTrigger: return Dynamic | Kinematic | MovingTrigger;
    default: return kAll;
  }
}

std::string name(BodyId id, const BodyRecord* r) {
  std::string s = "body " + std::to_string(id.index) + ":" + std::to_string(id.generation);
  if (r) s += " (userId " + std::to_string(r->info.userId) + ")";
  return s;
}

// Returns the first problem found, or an empty string when the description can be used. The
// numeric helpers reject NaN and infinity as well as values out of range.
std::string checkBody(const BodyDesc& d, const BuiltShape& shape) {
  if (!nonNegative(d.mass)) return "mass must be >= 0, got " + text(d.mass);
  if (!finite(d.position)) return "position is not finite";
  if (!usableRotation(d.rotation)) return "rotation is not a usable quaternion";
  if (!nonNegative(d.friction)) return "friction must be >= 0, got " + text(d.friction);
  if (!nonNegative(d.restitution)) return "restitution must be >= 0, got " + text(d.restitution);
  if (!nonNegative(d.linearDamping) || d.linearDamping > 1.0f) return "linear damping must be in 0..1";
  if (!nonNegative(d.angularDamping) || d.angularDamping > 1.0f) return "angular damping must be in 0..1";
  // This holds for kinematic bodies too, because one with a mass may later be switched to dynamic.
  if (shape.hasMesh && d.mass > 0.0f) return "a triangle mesh cannot be dynamic: give the body mass 0";
  if (d.attachTo && (!d.isTrigger || d.mass != 0.0f)) return "only a trigger of mass 0 can be attached to a body";
  return {};
}

}  // namespace

// A parking lot holds a few hundred bodies and a few dozen touching pairs: Bullet's default pools
// (4,096 contact manifolds and as many pair algorithms, all touched at start) cost 4 MB of a
// phone's memory for nothing. Past the pools Bullet takes memory from the heap as it needs it.
btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

// Declaration order matters here: the Bullet world is built after the parts it points to and
// destroyed before them. The body and car tables come after the world, so they are destroyed while
// it still exists.
struct PhysicsWorld::State {
  btDefaultCollisionConfiguration config{smallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  SlotTable<BodyRecord, BodyId> bodies;
  SlotTable<RaycastCar, VehicleId> cars;
  ContactTracker tracker;
  std::vector<ContactEvent> events;
  int glued = 0;  // bodies with a live parent

  State() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static bodies move only by teleport, which refreshes their bounds itself; refreshing all of
    // them every step was half the cost of a step among 300 boxes.
    world.setForceUpdateAllAabbs(false);
  }
  ~State() {
    // Bodies leave the world while the records and cars are still alive; otherwise the world would
    // be left with pointers to freed bodies and car actions.
    bodies.forEach([&](BodyId, BodyRecord& r) { removeFromWorld(r); });
  }

  BodyRecord* find(BodyId id) const { return bodies.find(id); }

  void fail(const char* call, BodyId id, const BodyRecord* r, const std::string& what) const {
    log::error(std::string("physics: ") + call + ": " + name(id, r) + ": " + what);
  }

  // Alive and dynamic, or an error line and null.
  BodyRecord* dynamicBody(const char* call, BodyId id) const {
    // A stale id returns null without a log line; only a live body of the wrong kind is reported.
    BodyRecord* r = find(id);
    if (!r) return nullptr;
    if (!r->isDynamic()) {
      fail(call, id, r, r->kinematic ? "the body is kinematic" : "the body is static");
      return nullptr;
    }
    return r;
  }

  RaycastCar* carOf(const BodyRecord& r) const { return cars.find(r.vehicle); }

  // Mass, flags and activation for the body's current kind; the body must be out of the world.
  void configureMotion(BodyRecord& r) {
    btRigidBody& b = *r.body;
    // The flags of the former kind are cleared first, since this also runs when a body switches
    // between dynamic and kinematic.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (r.info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.isDynamic()) {
      b.setMassProps(r.mass, r.inertia);
    } else {
      // Flags alone would leave a finite mass in the solver.
      b.setMassProps(0.0f, kZero);
      flags |= r.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    }
    b.setCollisionFlags(flags);
    // The world-space inertia is derived from the mass properties just set, so it has to be
    // refreshed after them.
    b.updateInertiaTensor();
    b.setLinearVelocity(kZero);
    b.setAngularVelocity(kZero);
    b.clearForces();
    // A kinematic body moves by its motion state only while awake; a car's action must not sleep.
    const bool awake = r.kinematic || r.vehicle;
    // Forcing is needed because Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION, so
    // a body that stops being kinematic could otherwise not sleep again.
    b.forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.setDeactivationTime(0.0f);
  }

  void addToWorld(BodyRecord& r) {
    // A disabled body stays out until setEnabled() brings it in, and a second call for a body
    // already inside does nothing.
    if (!r.enabled || r.inWorld) return;
    const int group = groupOf(r);
    // Bullet reads the static and kinematic flags here to decide on gravity and on its list of
    // moving bodies, so configureMotion() must have run before.
    world.addRigidBody(r.body.get(), group, maskOf(group));
    r.inWorld = true;
    // The car's action is registered only for a chassis that is not kinematic. removeFromWorld()
    // tests the same condition, so `kinematic` must not change while the body is in the world.
    if (RaycastCar* car = carOf(r); car && !r.kinematic) {
      world.addAction(&car->vehicle());
      car->settle();
    }
  }

  void removeFromWorld(BodyRecord& r) {
    if (!r.inWorld) return;
    if (RaycastCar* car = carOf(r); car && !r.kinematic) world.removeAction(&car->vehicle());
    world.removeRigidBody(r.body.get());
    r.inWorld = false;
  }

  // Writes the pose to both the body and its motion state. Bullet reads a kinematic body's pose
  // back from the motion state, so a stale one there would pull the body back on the next step.
  void placeBody(BodyRecord& r, const btTransform& t) {
    r.body->setCenterOfMassTransform(t);
    r.motion->setWorldTransform(t);
    if (r.inWorld) {
      // Bounds are not refreshed for all bodies each step, so a moved static body would still be
      // found at its old place without this.
      world.updateSingleAabb(r.body.get());
      if (!r.isStatic()) r.body->activate(true);
    }
  }

  void glueAttached() {
    if (glued == 0) return;
    bodies.forEach([&](BodyId, BodyRecord& r) {
      const BodyRecord* p = r.parent ? find(r.parent) : nullptr;
      if (!p) return;
      // The offset is applied in the parent's frame: with an unrotated parent at (10, 0, 0) and an
      // offset of (0, 0, 2), the trigger lands at (10, 0, 2).
      placeBody(r, p->body->getWorldTransform() * r.offset);
      r.current = toPose(r.body->getWorldTransform());
    });
  }

  // A teleport: no blend across it.
  void teleport(BodyRecord& r, const Pose& pose) {
    placeBody(r, toBt(pose));
    r.previous = r.current = pose;
    if (RaycastCar* car = carOf(r)) car->snapWheels();
    // Attached triggers follow at once, so a query made before the next step finds them at the new
    // place.
    glueAttached();
  }

  // Builds and registers a body but does not put it into the world; the caller does that with
  // addToWorld(). createVehicle() needs the gap to attach the car first. On failure it logs the
  // reason and returns a null id.
  BodyId addBody(const BodyDesc& desc, const char* call) {
    std::string error;
    BuiltShape shape = buildShape(desc.shape, error);
    // Without a shape the builder's own error is kept; the other checks run only once there is a
    // shape to check.
    if (shape.root) error = checkBody(desc, shape);
    const BodyRecord* parent = desc.attachTo ? find(desc.attachTo) : nullptr;
    if (error.empty() && desc.attachTo && !parent) error = "attachTo names no live body";
    if (!error.empty()) {
      log::error(std::string("physics: ") + call + " (userId " + std::to_string(desc.userId) + "): " + error);
      return {};
    }
    auto r = std::make_unique<BodyRecord>();
    r->info.userId = desc.userId;
    r->info.trigger = desc.isTrigger;
    r->info.compound = desc.shape.kind == ShapeKind::Compound;
    r->mass = desc.mass;
    // An attached trigger is made kinematic whatever the description says. That puts it in the
    // moving trigger group, so it can detect static bodies.
    r->kinematic = desc.kinematic || parent;
    r->enabled = desc.enabled;
    // Inertia is computed for a kinematic body with mass as well, so that setKinematic() can later
    // make it dynamic without rebuilding the shape.
    if (desc.mass > 0.0f) shape.root->calculateLocalInertia(desc.mass, r->inertia);
    const Pose local = normalised({desc.position, desc.rotation});
    btTransform start = toBt(local);
    if (parent) {
      r->parent = desc.attachTo;
      ++glued;
      r->offset = start;
      // For an attached trigger the described pose is local, so it becomes the offset and the
      // world pose follows from the parent.
      start = parent->body->getWorldTransform() * start;
    }
    r->motion = std::make_unique<btDefaultMotionState>(start);
    btRigidBody::btRigidBodyConstructionInfo info(r->isDynamic() ? desc.mass : 0.0f, r->motion.get(),
                                                  shape.root.get(), r->isDynamic() ? r->inertia : kZero);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    r->body = std::make_unique<btRigidBody>(info);
    // The body already points to the root shape; moving the owner into the record hands over
    // ownership and leaves that address unchanged.
    r->shape = std::move(shape);
    if (parent) r->body->setIgnoreCollisionCheck(parent->body.get(), true);
    r->previous = r->current = toPose(start);
    const BodyId id = bodies.insert(std::move(r));
    BodyRecord& rec = *find(id);
    // The id exists only after insertion. Contacts and raycasts find their way back through this
    // pointer into the record, so the record must stay at its address while the body lives.
    rec.info.id = id;
    rec.body->setUserPointer(&rec.info);
    configureMotion(rec);
    return id;
  }
};

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Advances the world by one fixed step. The order is deliberate: attached triggers and cars are
// prepared, Bullet simulates, poses are recorded for blending, and contact events are gathered
// last from the manifolds of this step.
void PhysicsWorld::step() {
  State& s = *state_;
  s.events.clear();
  // The collision pass must see attached triggers where their parents are now. The second call
  // below makes up for the parents' movement during the simulation.
  s.glueAttached();
  s.cars.forEach([&](VehicleId, RaycastCar& car) {
    const BodyRecord* r = s.find(car.chassisId());
    // The record is used without a null check because destroyBody() refuses a chassis, so a live
    // car has a live body. The condition matches the one under which the car's action is in the
    // world.
    if (r->inWorld && !r->kinematic) car.beforeStep(s.world.getGravity());
  });
  // maxSubSteps 0: one step of exactly this length, no accumulator.
  s.world.stepSimulation(kStepSeconds, 0);
  s.glueAttached();
  s.bodies.forEach([&](BodyId, BodyRecord& r) {
    // Static bodies change place only by teleport, which sets both poses itself.
    if (r.isStatic()) return;
    r.previous = r.current;
    r.current = toPose(r.body->getWorldTransform());
  });
  s.cars.forEach([&](VehicleId, RaycastCar& car) { car.afterStep(); });
  s.tracker.update(s.dispatcher, s.events);
}

// The reference is to a list that the next step() clears and refills, so events needed for longer
// have to be copied.
const std::vector<ContactEvent>& PhysicsWorld::events() const { return state_->events; }

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  const BodyId id = state_->addBody(desc, "createBody");
  if (id) state_->addToWorld(*state_->find(id));
  return id;
}

// Returns false for a stale id and for a car's chassis, whose car would be left pointing to a
// freed body.
bool PhysicsWorld::destroyBody(BodyId id) {
  State& s = *state_;
  BodyRecord* r = s.find(id);
  if (!r) return false;
  if (r->vehicle) {
    s.fail("destroyBody", id, r, "this is a car's chassis: destroy the car with destroyVehicle");
    return false;
  }
  // Glued triggers stay where they are; they must not keep a pointer to this body.
  s.bodies.forEach([&](BodyId, BodyRecord& child) {
    if (child.parent != id) return;
    child.body->setIgnoreCollisionCheck(r->body.get(), false);
    // Without a parent the trigger is still kinematic, so from here on setPose() and
    // setKinematicTarget() accept it.
    child.parent = {};
    --s.glued;
  });
  // The count covers attached triggers with a live parent; glueAttached() skips its walk over the
  // bodies when it is zero.
  if (r->parent) --s.glued;
  // The world holds a raw pointer to the body, so it has to leave before the record is freed.
  s.removeFromWorld(*r);
  return s.bodies.erase(id);
}

bool PhysicsWorld::isAlive(BodyId id) const { return state_->find(id) != nullptr; }

std::optional<std::uint64_t> PhysicsWorld::userId(BodyId id) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  return r->info.userId;
}

std::optional<Pose> PhysicsWorld::pose(BodyId id) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  // Read straight from the body, so this is the latest simulated state; interpolatedPose() blends
  // the last two recorded poses instead.
  return toPose(r->body->getWorldTransform());
}

std::optional<Pose> PhysicsWorld::interpolatedPose(BodyId id, float alpha) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  return blend(r->previous, r->current, alpha);
}

// Teleports a body of any kind. The rotation is normalised on the way in, and a dynamic body keeps
// its velocity.
bool PhysicsWorld::setPose(BodyId id, const Pose& pose) {
  State& s = *state_;
  BodyRecord* r = s.find(id);
  if (!r) return false;
  if (!usable(pose)) {
    s.fail("setPose", id, r, "pose is not finite");
    return false;
  }
  if (r->parent) {
    s.fail("setPose", id, r, "the body is glued to another body and follows it");
    return false;
  }
  s.teleport(*r, normalised(pose));
  return true;
}

bool PhysicsWorld::setKinematicTarget(BodyId id, const Pose& pose) {
  State& s = *state_;
  BodyRecord* r = s.find(id);
  if (!r) return false;
  if (!r->kinematic || r->parent) {
    s.fail("setKinematicTarget", id, r, r->parent ? "the body is glued to another body" : "the body is not kinematic");
    return false;
  }
  if (!usable(pose)) {
    s.fail("setKinematicTarget", id, r, "pose is not finite");
    return false;
  }
  // Only the motion state is written, so pose() still gives the old place until the next step.
  // Bullet then moves the body there and derives its velocity from the distance covered, which
  // lets it push dynamic bodies; setPose() gives no such push.
  r->motion->setWorldTransform(toBt(normalised(pose)));
  return true;
}

std::optional<glm::vec3> PhysicsWorld::linearVelocity(BodyId id) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  return toGlm(r->body->getLinearVelocity());
}

std::optional<glm::vec3> PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  return toGlm(r->body->getAngularVelocity());
}

bool PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* r = state_->dynamicBody("setLinearVelocity", id);
  // A vector that is not finite is refused without a log line, since NaN would spread through the
  // solver to other bodies.
  if (!r || !finite(velocity)) return false;
  r->body->setLinearVelocity(toBt(velocity));
  // A sleeping body is not simulated, so the new velocity would have no effect until something
  // else woke it.
  r->body->activate(true);
  return true;
}

bool PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* r = state_->dynamicBody("setAngularVelocity", id);
  if (!r || !finite(velocity)) return false;
  r->body->setAngularVelocity(toBt(velocity));
  r->body->activate(true);
  return true;
}

// Bullet clears accumulated forces at the end of a step, so a lasting push has to be applied again
// before each one. Several calls before the same step add up.
bool PhysicsWorld::applyForce(BodyId id, glm::vec3 force) {
  BodyRecord* r = state_->dynamicBody("applyForce", id);
  if (!r || !finite(force)) return false;
  r->body->applyCentralForce(toBt(force));
  r->body->activate(true);
  return true;
}

bool PhysicsWorld::applyForce(BodyId id, glm::vec3 force, glm::vec3 worldPoint) {
  BodyRecord* r = state_->dynamicBody("applyForce", id);
  if (!r || !finite(force) || !finite(worldPoint)) return false;
  // Bullet expects the point relative to the centre of mass. With the centre at (1, 0, 0) and the
  // point at (1, 0, 2) the arm is (0, 0, 2), so a force of (0, 10, 0) also gives a torque of (-20,
  // 0, 0).
  r->body->applyForce(toBt(force), toBt(worldPoint) - r->body->getCenterOfMassPosition());
  r->body->activate(true);
  return true;
}

bool PhysicsWorld::applyImpulse(BodyId id, glm::vec3 impulse) {
  BodyRecord* r = state_->dynamicBody("applyImpulse", id);
  if (!r || !finite(impulse)) return false;
  // An impulse changes the velocity at once by impulse over mass: 500 on a body of mass 1000 adds
  // 0.5, whatever the step length.
  r->body->applyCentralImpulse(toBt(impulse));
  r->body->activate(true);
  return true;
}

bool PhysicsWorld::applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint) {
  BodyRecord* r = state_->dynamicBody("applyImpulse", id);
  if (!r || !finite(impulse) || !finite(worldPoint)) return false;
  r->body->applyImpulse(toBt(impulse), toBt(worldPoint) - r->body->getCenterOfMassPosition());
  r->body->activate(true);
  return true;
}

// Disabling takes the body out of the world but keeps its record, id and pose. Asking for the
// state it already has succeeds without touching the world.
bool PhysicsWorld::setEnabled(BodyId id, bool enabled) {
  State& s = *state_;
  BodyRecord* r = s.find(id);
  if (!r) return false;
  if (r->enabled == enabled) return true;
  r->enabled = enabled;
  if (enabled) {
    s.addToWorld(*r);
    // The body may have been asleep when it was taken out, and what it rested on may have moved
    // since.
    if (!r->isStatic()) r->body->activate(true);
  } else {
    s.removeFromWorld(*r);
  }
  return true;
}

std::optional<bool> PhysicsWorld::isEnabled(BodyId id) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  return r->enabled;
}

bool PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  State& s = *state_;
  BodyRecord* r = s.find(id);
  if (!r) return false;
  if (r->parent) {
    s.fail("setKinematic", id, r, "the body is glued to another body and stays kinematic");
    return false;
  }
  if (r->kinematic == kinematic) return true;
  // Remove, change kind, re-add: the solver keeps its own copy of mass and flags otherwise.
  const btTransform here = r->body->getWorldTransform();
  s.removeFromWorld(*r);
  // The flag changes only between removal and re-adding, because both use it to decide whether a
  // car's action is registered.
  r->kinematic = kinematic;
  s.configureMotion(*r);
  // Overwrites the motion state too, so a kinematic target that no step has reached yet is dropped
  // and the body stays where it is.
  s.placeBody(*r, here);
  s.addToWorld(*r);
  return true;
}

std::optional<bool> PhysicsWorld::isKinematic(BodyId id) const {
  const BodyRecord* r = state_->find(id);
  if (!r) return std::nullopt;
  return r->kinematic;
}

// Finds the closest hit on the segment between the two points, not on an endless ray. Triggers
// count only when asked for.
std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, bool includeTriggers) const {
  if (!finite(from) || !finite(to)) {
    log::error("physics: raycast: from " + text(from) + " or to " + text(to) + " is not finite");
    return std::nullopt;
  }
  FilteredClosestRay ray(toBt(from), toBt(to), includeTriggers);
  state_->world.rayTest(toBt(from), toBt(to), ray);
  if (!ray.hasHit()) return std::nullopt;
  // addBody() gives each body its user pointer before it can enter the world, so the pointer is
  // used without a check.
  const auto* info = static_cast<const ColliderInfo*>(ray.m_collisionObject->getUserPointer());
  RayHit hit;
  hit.point = toGlm(ray.m_hitPointWorld);
  hit.normal = toGlm(ray.m_hitNormalWorld.normalized());
  // The fraction runs from 0 at `from` to 1 at `to`: a ray from height 10 down to 0 that hits at
  // height 4 gives 0.6.
  hit.fraction = ray.m_closestHitFraction;
  hit.body = info->id;
  hit.userId = info->userId;
  return hit;
}

VehicleId PhysicsWorld::createVehicle(const VehicleDesc& desc) {
  State& s = *state_;
  if (const std::string error = RaycastCar::check(desc); !error.empty()) {
    log::error("physics: createVehicle (userId " + std::to_string(desc.userId) + "): " + error);
    return {};
  }
  BodyDesc chassis;
  // Bullet takes the body's origin as its centre of mass. Wrapping the box in a compound lets it
  // sit at chassisCentre while the origin, and so the balance of the car, stays put.
  chassis.shape = ShapeDesc::compound({{ShapeDesc::box(desc.chassisHalfExtents), desc.chassisCentre}});
  chassis.mass = desc.mass;
  chassis.position = desc.position;
  chassis.rotation = desc.rotation;
  chassis.userId = desc.userId;
  chassis.friction = desc.chassisFriction;
  chassis.restitution = desc.chassisRestitution;
  chassis.linearDamping = desc.linearDamping;
  chassis.angularDamping = desc.angularDamping;
  const BodyId bodyId = s.addBody(chassis, "createVehicle");
  if (!bodyId) return {};
  BodyRecord& r = *s.find(bodyId);
  r.vehicle = s.cars.insert(std::make_unique<RaycastCar>(s.world, *r.body, bodyId, desc));
  // addBody() configured the body before it belonged to a car; repeating it with `vehicle` set
  // keeps the chassis from falling asleep. Only then may it enter the world, which also registers
  // the car's action.
  s.configureMotion(r);
  s.addToWorld(r);
  return r.vehicle;
}

bool PhysicsWorld::destroyVehicle(VehicleId id) {
  State& s = *state_;
  RaycastCar* car = s.cars.find(id);
  if (!car) return false;
  // The id is copied because the car is freed before the chassis is destroyed.
  const BodyId chassis = car->chassisId();
  BodyRecord& r = *s.find(chassis);
  // The order is fixed: removal needs the car to unregister its action, and `vehicle` must be
  // cleared before destroyBody() accepts the chassis.
  s.removeFromWorld(r);
  s.cars.erase(id);
  r.vehicle = {};
  return destroyBody(chassis);
}

BodyId PhysicsWorld::vehicleBody(VehicleId id) const {
  const RaycastCar* car = state_->cars.find(id);
  return car ? car->chassisId() : BodyId{};
}

bool PhysicsWorld::setVehicleInput(VehicleId id, const VehicleInput& input) {
  RaycastCar* car = state_->cars.find(id);
  if (!car) return false;
  car->setInput(input);
  return true;
}

std::optional<float> PhysicsWorld::speedKmh(VehicleId id) const {
  const RaycastCar* car = state_->cars.find(id);
  if (!car) return std::nullopt;
  return car->speedKmh();
}

std::optional<int> PhysicsWorld::wheelsInContact(VehicleId id) const {
  const RaycastCar* car = state_->cars.find(id);
  if (!car) return std::nullopt;
  return car->wheelsInContact();
}

std::optional<Pose> PhysicsWorld::wheelPose(VehicleId id, int wheel, float alpha) const {
  const RaycastCar* car = state_->cars.find(id);
  if (!car) return std::nullopt;
  // A car with four wheels accepts 0 to 3; another index is logged and gives no pose.
  if (wheel < 0 || wheel >= static_cast<int>(car->desc().wheels.size())) {
    log::error("physics: wheelPose: wheel " + std::to_string(wheel) + " is outside the car's " +
               std::to_string(car->desc().wheels.size()) + " wheels");
    return std::nullopt;
  }
  return car->wheelPose(wheel, alpha);
}

std::optional<bool> PhysicsWorld::isHeld(VehicleId id) const {
  const RaycastCar* car = state_->cars.find(id);
  if (!car) return std::nullopt;
  return car->held();
}

bool PhysicsWorld::resetVehicle(VehicleId id, const Pose& pose) {
  State& s = *state_;
  RaycastCar* car = s.cars.find(id);
  if (!car) return false;
  BodyRecord& r = *s.find(car->chassisId());
  if (!usable(pose)) {
    s.fail("resetVehicle", car->chassisId(), &r, "pose is not finite");
    return false;
  }
  s.teleport(r, normalised(pose));
  // A teleport keeps the velocity, so without these lines the car would drive on from its new
  // place at its old speed.
  r.body->setLinearVelocity(kZero);
  r.body->setAngularVelocity(kZero);
  r.body->clearForces();
  car->settle();
  return true;
}

}  // namespace engine::physics
