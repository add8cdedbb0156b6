// The drivable car on the physics world's raycast car. Depends on engine::Physics, the UI's
// touch controls, the device input and the drivetrain arithmetic.
#include "vehicle/CarController.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "vehicle/TouchDriveControls.hpp"

namespace vehicle {

// Turns driver input into forces on a raycast vehicle and copies the simulated pose back onto the
// scene object. awake checks the fields, measures the wheel objects and creates the vehicle; after
// that, fixedUpdate reads the speed, gathers input, runs the gearbox and hands engine force, brake
// and steering to the world. update places the object and wheels between physics steps and
// refreshes the lights. The speed, gear, shift timer and revs stored by each step feed the force,
// steering-limit and light methods, so the order inside a step matters.
engine::Ref<CarController> CarController::playerCar;

namespace {

using engine::GameObject;
namespace physics = engine::physics;

// Used for the ride height worked out in awake, which holds only if the physics world pulls with
// the same strength.
constexpr float gravity = 9.81f;
constexpr float standstillKmh = 1.0f;
// The physics car looks along -z; the scene object along +z: a half turn about up between them.
const glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));

// Depth first: a child is tested before its own children, and the first match wins when names
// repeat. The starting object itself is not tested; no match gives null.
GameObject* findDescendant(GameObject& o, const std::string& name) {
  for (const auto& child : o.children()) {
    if (child->name() == name) return child.get();
    if (GameObject* found = findDescendant(*child, name)) return found;
  }
  return nullptr;
}

GameObject* findTaggedDescendant(GameObject& o, const std::string& tag) {
  for (const auto& child : o.children()) {
    if (child->tag() == tag) return child.get();
    if (GameObject* found = findTaggedDescendant(*child, tag)) return found;
  }
  return nullptr;
}

// Null when there is no physics system, so callers test it before use.
physics::PhysicsWorld* worldOf() {
  engine::Physics* p = engine::Physics::current();
  return p ? &p->world() : nullptr;
}

// The gearbox's numbers are fields of the car in scene files.
template <class F>
auto intoDrivetrain(F Drivetrain::*member) {
  // Writes through the car into its nested drivetrain, which a plain field of CarController cannot
  // reach.
  return [member](CarController& c, const F& value, engine::LoadContext&) { c.drivetrain.*member = value; };
}

}  // namespace

// Goes from the object's origin on the ground to the centre of mass, rideHeight_ higher along the
// car's own up, and turns the facing round. syncObject undoes this, so the two must change
// together.
physics::Pose CarController::chassisPose(const glm::vec3& position, const glm::quat& rotation) const {
  return {position + rotation * glm::vec3(0, rideHeight_, 0), glm::normalize(rotation * halfTurn)};
}

physics::BodyId CarController::body() const {
  physics::PhysicsWorld* world = worldOf();
  return world ? world->vehicleBody(vehicle_) : physics::BodyId{};
}

// Reads rideHeight_ and wheels_, so awake must have filled both first.
physics::VehicleDesc CarController::describeVehicle() const {
  physics::VehicleDesc d;
  d.mass = mass;
  d.frictionSlip = grip;
  d.maxSteering = glm::radians(maxSteerAngle);
  d.suspension.stiffness = suspensionStiffness;
  d.suspension.restLength = suspensionRestLength;
  // The chassis box from the ground up, in the car frame whose origin is the centre of mass.
  d.chassisHalfExtents = bodySize * 0.5f;
  // With the default fields the ride height is about 0.497, so the box centre lies at 0.3 + 0.45 -
  // 0.497, about 0.253 above the centre of mass.
  d.chassisCentre = {0.0f, bodyBottom + bodySize.y * 0.5f - rideHeight_, 0.0f};
  const float travel = rideHeight_ - wheelRadius;  // connection to wheel centre, at rest
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const bool front = i < 2;
    physics::WheelDesc w;
    // The half turn negates x and z: a wheel at the car's front (+z) lands at -z, the front of the
    // physics car.
    const glm::vec3 centre = halfTurn * (wheels_[i].rest - glm::vec3(0, rideHeight_, 0));
    // A wheel modelled with its centre one radius above the ground gets its connection exactly at
    // the height of the centre of mass, because travel cancels the drop.
    w.connection = centre + glm::vec3(0, travel, 0);
    w.radius = wheelRadius;
    w.width = wheelWidth;
    w.front = front;
    w.steered = front;
    // For "front" the comparison is false != front, true on the front pair only; for "rear" it is
    // true != front, true on the rear pair only.
    w.powered = drive == "all" || (drive == "rear") != front;
    d.wheels.push_back(w);
  }
  return d;
}

void CarController::awake() {
  playerCar = engine::Ref<CarController>::to(this);
  playerCar.setLabel("the player's car");
  GameObject& self = gameObject();
  engine::Physics* physics = engine::Physics::current();
  if (!physics) throw engine::BrokenScene("car '" + self.path() + "' needs the physics system");
  // One bad number replaces the whole gearbox, not just the faulty field, so the values in use
  // always belong together.
  if (const std::string problem = drivetrain.problem(); !problem.empty()) {
    engine::log::error("car '" + self.path() + "': " + problem + "; the standard gearbox is used");
    drivetrain = Drivetrain{};
  }
  if (drive != "front" && drive != "rear" && drive != "all") {
    engine::log::error("car '" + self.path() + "': drive '" + drive + "' is not front, rear or all; front is used");
    drive = "front";
  }
  // Written as a negated test so that NaN is caught as well as zero and negatives; the ride height
  // below divides by this value.
  if (!(suspensionStiffness > 0.0f)) {
    engine::log::error("car '" + self.path() + "': suspensionStiffness must be positive; 20 is used");
    suspensionStiffness = 20.0f;
  }
  // Must match the number of wheels describeVehicle marks as powered, since driveForce divides by
  // it.
  powered_ = drive == "all" ? 4 : 2;
  // With the springs carrying a quarter of the weight each, the wheel centres sit this far below
  // their connections; the connections are at the centre of mass.
  rideHeight_ = wheelRadius + suspensionRestLength - gravity / (suspensionStiffness * 4.0f);
  // The order is a contract: describeVehicle takes the first two as the front pair, and syncObject
  // uses the same index to ask for each wheel's pose.
  for (const std::string* name : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel}) {
    GameObject* w = findDescendant(self, *name);
    if (!w) throw engine::BrokenScene("car '" + self.path() + "' has no wheel object '" + *name + "'");
    // Brings the wheel's world position into the car's frame, so the car may stand anywhere in the
    // scene, at any angle, when it wakes.
    const glm::vec3 rest = glm::vec3(glm::inverse(self.worldMatrix()) * glm::vec4(w->position(), 1.0f));
    wheels_.push_back({engine::Ref<GameObject>::to(w), rest});
  }
  for (const std::string& name : brakeLights) {
    GameObject* light = findDescendant(self, name);
    auto* renderer = light ? light->getComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) throw engine::BrokenScene("car '" + self.path() + "' has no brake light renderer '" + name + "'");
    brakeRenderers_.push_back(engine::Ref<engine::MeshRenderer>::to(renderer));
  }
  // What gets switched is the first child of the tagged object, not the tagged object itself.
  // Unlike wheels and brake lights this one is optional: without it reverse_Light stays empty and
  // showLights passes over it.
  if (GameObject* rlight = findTaggedDescendant(self, "Rlight"); rlight && rlight->childCount() > 0) {
    reverseLight_ = engine::Ref<GameObject>::to(&rlight->child(0));
  }

  physics::VehicleDesc desc = describeVehicle();
  const physics::Pose start = chassisPose(self.position(), self.rotation());
  desc.position = start.position;
  desc.rotation = start.rotation;
  userId_ = physics->newUserId();
  desc.userId = userId_;
  vehicle_ = physics->world().createVehicle(desc);
  if (!vehicle_) throw engine::BrokenScene("car '" + self.path() + "': the physics world refused its description");
  // Bound now, before the children wake: the parking sensor rides on this body.
  physics->bind(userId_, physics->world().vehicleBody(vehicle_), self);
  rpm_ = drivetrain.idleRPM;
  gear_ = targetGear_ = 1;
  // Needs the vehicle to exist; it settles the object and wheels on the physics pose before the
  // first update.
  syncObject(1.0f);
  showLights();
}

void CarController::onEnable() {
  if (physics::PhysicsWorld* world = worldOf()) world->setEnabled(body(), true);
}

void CarController::onDisable() {
  if (physics::PhysicsWorld* world = worldOf()) world->setEnabled(body(), false);
}

// The binding goes before the body it refers to, and clearing the handle makes a later
// fixedUpdate, syncObject or Respawn return early.
void CarController::onDestroy() {
  engine::Physics* physics = engine::Physics::current();
  if (!physics || !vehicle_) return;
  physics->unbind(userId_);
  physics->world().destroyVehicle(vehicle_);
  vehicle_ = {};
}

// Picks one source: nothing when control is off, the stored autopilot input as it is, or the
// devices merged with the touch controls. It can also start a gear change, but only for a player.
DriveInput CarController::readInput() {
  if (!canControl) {
    gearToggleWasHeld_ = false;
    return {};
  }
  if (AIControlled) return aiInput_;
  // Uses the gear being shifted to, so the keys swap meaning as soon as a change begins. A back
  // key held at a standstill brakes in the step that selects reverse and is the gas from the next
  // step on.
  const bool reversing = targetGear() < 0;
  DriveInput in = deviceInput(reversing);
  // Held at a standstill, the keyboard's back key engages reverse and its forward key drive.
  if (std::fabs(speedKmh_) < standstillKmh && !changingGear()) {
    if (!reversing && in.backKey && !in.forwardKey) changeGear(-1);
    if (reversing && in.forwardKey && !in.backKey) changeGear(1);
  }
  if (TouchDriveControls* touch = TouchDriveControls::instance.get()) in = in.merged(touch->input());
  // A toggle acts once per press, in a step, so a held key does not flip the gear back and forth.
  if (in.gearToggle && !gearToggleWasHeld_) toggleDriveReverse();
  gearToggleWasHeld_ = in.gearToggle;
  return in;
}

void CarController::changeGear(int gear) {
  gear = std::clamp(gear, -1, drivetrain.topGear());
  // Asking again for the gear already on its way does not restart the pause; asking for a
  // different one does.
  if (gear == targetGear()) return;
  targetGear_ = gear;
  // The tiny minimum matters when gearShiftDelay is zero: only a running timer makes shiftAndRev
  // move targetGear_ into gear_, so a zero timer would lose the change.
  shiftTimer_ = std::max(gearShiftDelay, 1e-4f);
  showLights();
}

void CarController::toggleDriveReverse() { changeGear(targetGear() < 0 ? 1 : -1); }

// Runs once per physics step, before driveForce and coastForce, which depend on the gear, timer
// and revs it leaves behind.
void CarController::shiftAndRev(float throttle) {
  const float dt = runtime().time().fixedDeltaTime;
  if (shiftTimer_ > 0.0f) {
    // With a step of 0.02 s the default 0.25 s pause takes 13 steps, and the new gear is in on the
    // last of them.
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0.0f) {
      shiftTimer_ = 0.0f;
      gear_ = targetGear_;
    }
  } else if (semiAutomaticGear) {
    // Reached only when no change is under way, so the automatic choice cannot interrupt a shift.
    const int pick = drivetrain.automaticGear(gear_, drivetrain.rpmFromRoad(gear_, speedKmh_, wheelRadius), throttle);
    if (pick != gear_) changeGear(pick);
  }
  // Clutch closed, the engine turns with the wheels; open (neutral, mid-shift), it revs freely.
  const bool engaged = shiftTimer_ <= 0.0f && gear_ != 0;
  const float idle = drivetrain.idleRPM, top = drivetrain.maxRPM;
  // Engaged, the revs never fall below idle even at rest. Free, full throttle aims at 70 percent
  // of the range: with idle 1000 and top 6000 that is 4500.
  const float wanted = engaged ? std::max(idle, drivetrain.rpmFromRoad(gear_, speedKmh_, wheelRadius))
                               : idle + throttle * (top - idle) * 0.7f;
  constexpr float revRate = 16000.0f;  // rpm per second: quick, yet no clicks in the engine sound
  rpm_ += std::clamp(wanted - rpm_, -revRate * dt, revRate * dt);
  rpm_ = std::clamp(rpm_, idle, top);
}

float CarController::driveForce(float throttle) const {
  // Returns exactly zero when nothing drives; fixedUpdate compares with zero to decide whether the
  // coasting drag applies.
  if (shiftTimer_ > 0.0f || gear_ == 0 || throttle <= 0.0f) return 0.0f;
  float force = drivetrain.roadForce(gear_, rpm_, throttle, wheelRadius);
  // The drive fades over the last 4 km/h below the top speed of the direction engaged.
  constexpr float fade = 4.0f;
  // Speed is negative in reverse, hence the plus. At -20 km/h with a limit of 22 the room is 2,
  // which leaves half the force; at or past the limit none is left.
  const float room = gear_ > 0 ? maxSpeed - speedKmh_ : maxReverseSpeed + speedKmh_;
  force *= std::clamp(room / fade, 0.0f, 1.0f);
  // The force handed to the world is per wheel, so the total is shared among the powered ones.
  return force / static_cast<float>(powered_);
}

// With the defaults, off the gas in gear, this gives (0.5 + 2.8) * 1200 / 4 = 990 newtons a wheel;
// during a shift or in neutral only 150.
float CarController::coastForce(float throttle) const {
  const bool engaged = shiftTimer_ <= 0.0f && gear_ != 0;
  const float deceleration = rollingResistance + (engaged && throttle <= 0.0f ? engineBraking : 0.0f);
  // Spread over the four wheels like the brakes; below a crawl it holds the car still.
  return std::max(deceleration, 0.0f) * mass / 4.0f;
}

float CarController::steerLimit() const {
  // The limit moves in a straight line with speed in either direction: by default 30 km/h is
  // halfway to 60, giving 25 degrees. The floor of 1 avoids dividing by zero.
  const float t = std::clamp(std::fabs(speedKmh_) / std::max(highSpeedSteerAngleAtSpeed, 1.0f), 0.0f, 1.0f);
  return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
}

void CarController::fixedUpdate() {
  physics::PhysicsWorld* world = worldOf();
  if (!world || !vehicle_) return;
  // Read first, because the input, gearbox, forces and steering limit below all work from this
  // value.
  speedKmh_ = world->speedKmh(vehicle_).value_or(0.0f);
  applied_ = readInput();
  // Autopilot input arrives unchecked through setAIInput, so the ranges are enforced here for
  // every source.
  applied_.throttle = std::clamp(applied_.throttle, 0.0f, 1.0f);
  applied_.brake = std::clamp(applied_.brake, 0.0f, 1.0f);
  applied_.steer = std::clamp(applied_.steer, -1.0f, 1.0f);
  shiftAndRev(applied_.throttle);

  const float dt = runtime().time().fixedDeltaTime;
  // Eases the input, not the angle: at 3.5 locks per second, centre to full lock takes about 0.29
  // s at any speed. The speed limit is then applied on top.
  steer_ += std::clamp(applied_.steer - steer_, -steerSpeed * dt, steerSpeed * dt);
  steerAngle_ = steer_ * steerLimit();
  physics::VehicleInput out;
  out.engineForce = driveForce(applied_.throttle);
  out.brakeForce = applied_.brake * brakeForce;
  // A wheel under drive takes no brake, so the drag acts only while the drive is off. A player's
  // light touch on the brake never slows the car less than letting go; the autopilot's pedal is
  // taken as it asks.
  if (out.engineForce == 0.0f) {
    // By default a player's pedal at 0.2 asks for 600 newtons and is raised to the 990 of
    // coasting; the autopilot keeps its 600.
    const float coast = coastForce(applied_.throttle);
    if (applied_.brake <= 0.0f) out.brakeForce = coast;
    else if (!AIControlled) out.brakeForce = std::max(out.brakeForce, coast);
  }
  out.steering = -glm::radians(steerAngle_);  // the physics car turns left for positive angles
  world->setVehicleInput(vehicle_, out);
}

void CarController::update() {
  if (engine::Physics* physics = engine::Physics::current()) syncObject(physics->interpolation());
  showLights();
}

// The inverse of chassisPose: a second half turn restores the facing, and since it is about up,
// the ride height offset is unaffected by it.
void CarController::syncObject(float alpha) {
  physics::PhysicsWorld* world = worldOf();
  if (!world || !vehicle_) return;
  const auto pose = world->interpolatedPose(world->vehicleBody(vehicle_), alpha);
  if (!pose) return;
  GameObject& self = gameObject();
  self.setRotation(glm::normalize(pose->rotation * halfTurn));
  // The car is placed before its wheels because they are its descendants; moving it afterwards
  // would carry them off the poses just set.
  self.setPosition(pose->position - pose->rotation * glm::vec3(0, rideHeight_, 0));
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    GameObject* w = wheels_[i].object.get();
    const auto wheel = world->wheelPose(vehicle_, static_cast<int>(i), alpha);
    // A wheel whose object is gone or that has no pose is passed over, and the others still move.
    if (!w || !wheel) continue;
    w->setPosition(wheel->position);
    w->setRotation(wheel->rotation);
  }
}

void CarController::showLights() {
  const bool braking = applied_.brake > 0.0f;
  if (braking != brakeLit_ || brakeRenderers_.empty()) {
    brakeLit_ = braking;
    for (const auto& r : brakeRenderers_) {
      if (engine::MeshRenderer* renderer = r.get()) {
        renderer->material().setColor("_EmissionColor", braking ? brakeLightGlow : glm::vec4(0, 0, 0, 1));
      }
    }
  }
  if (GameObject* light = reverseLight_.get()) {
    // Follows the target gear, so the light changes when the shift begins, not when the gear is
    // in.
    const bool reversing = targetGear() < 0;
    if (light->activeSelf() != reversing) light->setActive(reversing);
  }
}

bool CarController::held() const {
  physics::PhysicsWorld* world = worldOf();
  return world && world->isHeld(vehicle_).value_or(false);
}

bool CarController::frozen() const {
  physics::PhysicsWorld* world = worldOf();
  return world && world->isKinematic(body()).value_or(false);
}

void CarController::setFrozen(bool frozen) {
  if (physics::PhysicsWorld* world = worldOf()) world->setKinematic(body(), frozen);
}

void CarController::Respawn(const glm::vec3& position, const glm::quat& rotation) {
  physics::PhysicsWorld* world = worldOf();
  if (!world || !vehicle_) return;
  // Normalized because chassisPose also rotates the ride height offset, which a quaternion of
  // another length would distort.
  world->resetVehicle(vehicle_, chassisPose(position, glm::normalize(rotation)));
  // Clears the steering, speed and revs kept here, which would otherwise last until the next step.
  // The gear and any shift in progress are left as they are.
  steer_ = steerAngle_ = 0.0f;
  speedKmh_ = 0.0f;
  rpm_ = drivetrain.idleRPM;
  // Moves the object at once, so code reading its position right after this call sees the new
  // place.
  syncObject(1.0f);
}

void CarController::describe(engine::TypeRegistry& types) {
  // The quoted names are the keys used in scene files and need not match the members:
  // gearShiftUpRPM sets shiftUpRPM. Renaming a key cuts off scenes that use it.
  types.add<CarController>("CarController")
      .field("canControl", &CarController::canControl)
      .field("AIControlled", &CarController::AIControlled)
      .custom("torqueCurve", intoDrivetrain(&Drivetrain::torqueCurve))
      .custom("idleRPM", intoDrivetrain(&Drivetrain::idleRPM))
      .custom("maxRPM", intoDrivetrain(&Drivetrain::maxRPM))
      .custom("gearRatios", intoDrivetrain(&Drivetrain::gearRatios))
      .custom("reverseRatio", intoDrivetrain(&Drivetrain::reverseRatio))
      .custom("finalDrive", intoDrivetrain(&Drivetrain::finalDrive))
      .custom("gearShiftUpRPM", intoDrivetrain(&Drivetrain::shiftUpRPM))
      .custom("gearShiftDownRPM", intoDrivetrain(&Drivetrain::shiftDownRPM))
      .field("semiAutomaticGear", &CarController::semiAutomaticGear)
      .field("gearShiftDelay", &CarController::gearShiftDelay)
      .field("maxSpeed", &CarController::maxSpeed)
      .field("maxReverseSpeed", &CarController::maxReverseSpeed)
      .field("brakeForce", &CarController::brakeForce)
      .field("rollingResistance", &CarController::rollingResistance)
      .field("engineBraking", &CarController::engineBraking)
      .field("maxSteerAngle", &CarController::maxSteerAngle)
      .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
      .field("highSpeedSteerAngleAtSpeed", &CarController::highSpeedSteerAngleAtSpeed)
      .field("steerSpeed", &CarController::steerSpeed)
      .field("mass", &CarController::mass)
      .field("bodySize", &CarController::bodySize)
      .field("bodyBottom", &CarController::bodyBottom)
      .field("wheelRadius", &CarController::wheelRadius)
      .field("wheelWidth", &CarController::wheelWidth)
      .field("grip", &CarController::grip)
      .field("drive", &CarController::drive)
      .field("suspensionStiffness", &CarController::suspensionStiffness)
      .field("suspensionRestLength", &CarController::suspensionRestLength)
      .field("frontLeftWheel", &CarController::frontLeftWheel)
      .field("frontRightWheel", &CarController::frontRightWheel)
      .field("rearLeftWheel", &CarController::rearLeftWheel)
      .field("rearRightWheel", &CarController::rearRightWheel)
      .field("brakeLights", &CarController::brakeLights)
      .field("brakeLightGlow", &CarController::brakeLightGlow)
      .handler("ChangeGear", &CarController::changeGear);
}

}  // namespace vehicle
