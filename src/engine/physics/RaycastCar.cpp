// The raycast car: tuning, inputs, standstill hold and wheel poses. Depends on Bullet.
#include "engine/physics/RaycastCar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Checks.hpp"
#include "engine/physics/Timing.hpp"

namespace engine::physics::detail {
namespace {

// Runs one car on top of Bullet's raycast vehicle. The constructor turns a description that has
// passed the check into wheels. Around each physics step, beforeStep hands over the stored input
// and may hold the car at a crawl, and afterStep records where the wheels ended up. The contact
// flags on Bullet's wheels link the two: the rays of one step set them, afterStep keeps them, and
// the next beforeStep counts them. Wheel poses are kept as a previous and current pair for
// blending, and a teleport has to collapse that pair.
constexpr float kGravity = 9.81f;
const btVector3 kForward(0, 0, -1);

btRaycastVehicle::btVehicleTuning tuning(const VehicleDesc& d) {
  btRaycastVehicle::btVehicleTuning t;
  t.m_suspensionStiffness = d.suspension.stiffness;
  t.m_suspensionCompression = d.suspension.compression;
  t.m_suspensionDamping = d.suspension.damping;
  // Bullet wants this one length in centimetres: a travel of 0.3 becomes 30.
  t.m_maxSuspensionTravelCm = d.suspension.maxTravel * 100.0f;
  t.m_frictionSlip = d.frictionSlip;
  t.m_maxSuspensionForce = d.suspension.maxForce;
  return t;
}

}  // namespace

// Reports the first problem found, so later checks can lean on earlier ones: the weight share
// below divides by a wheel count already known to be at least 1.
std::string RaycastCar::check(const VehicleDesc& d) {
  if (!positive(d.mass)) return "mass must be positive, got " + text(d.mass);
  if (!positive(d.chassisHalfExtents)) return "chassis half extents must be positive, got " + text(d.chassisHalfExtents);
  if (!finite(d.chassisCentre)) return "chassis centre is not finite";
  if (d.wheels.empty() || d.wheels.size() > 8) return "needs 1 to 8 wheels, got " + std::to_string(d.wheels.size());
  for (std::size_t i = 0; i < d.wheels.size(); ++i) {
    const WheelDesc& w = d.wheels[i];
    const std::string where = "wheel " + std::to_string(i) + ": ";
    if (!finite(w.connection)) return where + "connection point is not finite";
    if (!positive(w.radius)) return where + "radius must be positive, got " + text(w.radius);
    if (!positive(w.width)) return where + "width must be positive, got " + text(w.width);
  }
  const SuspensionDesc& s = d.suspension;
  if (!positive(s.restLength)) return "suspension rest length must be positive, got " + text(s.restLength);
  if (!positive(s.stiffness)) return "suspension stiffness must be positive, got " + text(s.stiffness);
  if (!nonNegative(s.damping) || !nonNegative(s.compression)) return "suspension damping must be >= 0";
  if (!positive(s.maxTravel)) return "suspension travel must be positive, got " + text(s.maxTravel);
  // Weight resting on one wheel when the load is spread evenly. For 1200 kg on four wheels it is
  // 1200 * 9.81 / 4 = 2943 N, so maxForce must be at least 4414.5 N. The spare half leaves the
  // springs room for bumps and weight shift.
  const float share = d.mass * kGravity / static_cast<float>(d.wheels.size());
  if (!std::isfinite(s.maxForce) || s.maxForce < 1.5f * share) {
    return "maximum suspension force " + text(s.maxForce) + " N per wheel cannot carry the car (needs at least " +
           text(1.5f * share) + " N, 1.5 times its weight on a wheel)";
  }
  if (!positive(d.frictionSlip)) return "friction slip must be positive, got " + text(d.frictionSlip);
  if (!nonNegative(d.rollInfluence) || d.rollInfluence > 1.0f) return "roll influence must be in 0..1, got " + text(d.rollInfluence);
  // 1.5 radians is about 86 degrees, just short of a wheel standing square across the car.
  if (!positive(d.maxSteering) || d.maxSteering >= 1.5f) return "maximum steering must be in (0, 1.5) radians, got " + text(d.maxSteering);
  if (!nonNegative(d.holdSpeed)) return "hold speed must be >= 0, got " + text(d.holdSpeed);
  return {};
}

// The vehicle keeps pointers to the chassis and to raycaster_, so the chassis must outlive this
// object and the object must stay at one address. raycaster_ is declared before vehicle_ in the
// class and so is built first.
RaycastCar::RaycastCar(btCollisionWorld& world, btRigidBody& chassis, BodyId chassisId, const VehicleDesc& desc)
    : desc_(desc),
      chassisId_(chassisId),
      chassis_(chassis),
      raycaster_(world, chassis),
      vehicle_(tuning(desc), &chassis, &raycaster_),
      wheelPrevious_(desc.wheels.size()),
      wheelCurrent_(desc.wheels.size()) {
  vehicle_.setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  // With the axle along -x a wheel's frame matches the car's; Bullet then drives towards +z,
  // so the drive is handed over negated (the car's forward is -z).
  const btVector3 axle(-1, 0, 0);
  // Wheels are added in description order, so Bullet's wheel index equals the index into
  // desc_.wheels and the pose vectors. beforeStep and wheelPose rely on that.
  for (const WheelDesc& w : desc.wheels) {
    btWheelInfo& info = vehicle_.addWheel(toBt(w.connection), down, axle, desc.suspension.restLength, w.radius,
                                          tuning(desc), w.front);
    info.m_rollInfluence = desc.rollInfluence;
  }
  // Gives the wheels real poses and contact flags before the first step; until here the pose
  // vectors hold defaults.
  settle();
}

// Must run before the world steps, since the steering, drive, brake and counter force set here are
// consumed by that step.
void RaycastCar::beforeStep(const btVector3& gravity) {
  // The finite test comes before the clamp because std::clamp lets NaN through. Bad steering or
  // drive counts as 0, and so does a brake that fails its test.
  const float steering = std::clamp(std::isfinite(input_.steering) ? input_.steering : 0.0f, -desc_.maxSteering,
                                    desc_.maxSteering);
  const float engine = std::isfinite(input_.engineForce) ? input_.engineForce : 0.0f;
  const float brake = nonNegative(input_.brakeForce) ? input_.brakeForce : 0.0f;
  for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
    const WheelDesc& w = desc_.wheels[static_cast<std::size_t>(i)];
    vehicle_.setSteeringValue(w.steered ? steering : 0.0f, i);
    // Each powered wheel gets the full engine force, not a share: 2000 N with two powered wheels
    // pushes with 4000 N in total.
    vehicle_.applyEngineForce(w.powered ? -engine : 0.0f, i);
    // The wheel takes its brake as the largest impulse of one step.
    vehicle_.setBrake(brake * kStepSeconds, i);
  }

  // Tyre friction answers a step late, so gravity alone creeps a car at rest down a slope, and
  // braking jitters at standstill. At a crawl, take out the sideways motion and the sideways
  // pull of gravity (tyres grip sideways); when braking with no drive, and the brakes could hold
  // the pull, take out the motion along the road too. The springs still carry the car.
  held_ = false;
  // Counts the contacts found by the latest rays, either the last step's or those cast by settle.
  const int contacts = wheelsInContact();
  // A body with inverse mass 0 is static or kinematic: it needs no hold, and the mass computed
  // below would divide by zero.
  if (contacts < 3 || chassis_.getInvMass() == 0.0f) return;
  btVector3 normal(0, 0, 0);
  for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
    const btWheelInfo& info = vehicle_.getWheelInfo(i);
    if (info.m_raycastInfo.m_isInContact) normal += info.m_raycastInfo.m_contactNormalWS;
  }
  btVector3 forward = chassis_.getWorldTransform().getBasis() * kForward;
  forward -= normal * normal.dot(forward);
  if (normal.length2() < 1e-6f || forward.length2() < 1e-6f) return;
  normal.normalize();
  forward.normalize();
  const btVector3 side = normal.cross(forward);
  btVector3 velocity = chassis_.getLinearVelocity();
  const float alongSpeed = forward.dot(velocity);
  const float sideSpeed = side.dot(velocity);
  // Squares are compared to avoid a root. A holdSpeed of 0 always returns here, which turns the
  // hold off.
  if (alongSpeed * alongSpeed + sideSpeed * sideSpeed >= desc_.holdSpeed * desc_.holdSpeed) return;
  const float mass = 1.0f / chassis_.getInvMass();
  const float load = std::abs(normal.dot(gravity));
  const float sidePull = side.dot(gravity);
  const float alongPull = forward.dot(gravity);
  btVector3 counter(0, 0, 0);
  // Both sides are accelerations, so mass cancels out. The grip limit is the tangent of the
  // sideways tilt: with frictionSlip 1 the car is kept from sliding sideways up to 45 degrees.
  if (std::abs(sidePull) <= desc_.frictionSlip * load) {
    velocity -= side * sideSpeed;
    counter -= side * sidePull;
  }
  // The brake force is per wheel, so it is multiplied by the wheels touching. A 1000 kg car pulled
  // at 1.7 m/s² needs 1700 N; 500 N on four wheels gives 2000 N and holds, on three only 1500 N
  // and does not.
  if (brake > 0.0f && engine == 0.0f && mass * std::abs(alongPull) <= brake * static_cast<float>(contacts)) {
    velocity -= forward * alongSpeed;
    counter -= forward * alongPull;
    const btVector3 spin = chassis_.getAngularVelocity();
    // Removes only the turning about the road normal. Pitch and roll stay, so the body can still
    // settle on its springs.
    chassis_.setAngularVelocity(spin - normal * normal.dot(spin));
    held_ = true;
  }
  chassis_.setLinearVelocity(velocity);
  // counter is an acceleration, hence the mass. The force lasts for the coming step and cancels
  // the matching part of gravity there, so it has to be applied anew before every step.
  chassis_.applyCentralForce(counter * mass);
}

void RaycastCar::afterStep() {
  for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
    // Updating the transform clears the wheel's contact flag, which the last step's rays set.
    bool& contact = vehicle_.getWheelInfo(i).m_raycastInfo.m_isInContact;
    const bool touching = contact;
    vehicle_.updateWheelTransform(i, false);
    // Without this, wheelsInContact would report 0 after every step and the hold could never
    // engage.
    contact = touching;
    wheelPrevious_[static_cast<std::size_t>(i)] = wheelCurrent_[static_cast<std::size_t>(i)];
    wheelCurrent_[static_cast<std::size_t>(i)] = toPose(vehicle_.getWheelTransformWS(i));
  }
}

void RaycastCar::settle() {
  vehicle_.resetSuspension();
  for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
    btWheelInfo& wheel = vehicle_.getWheelInfo(i);
    // Passing false places the wheel from the chassis body's own transform, not the motion state's
    // interpolated one, so a teleport counts at once.
    vehicle_.updateWheelTransformsWS(wheel, false);
    vehicle_.rayCast(wheel);
  }
  snapWheels();
}

void RaycastCar::snapWheels() {
  afterStep();
  // afterStep has just moved the old pose into wheelPrevious_; overwriting it makes both ends
  // equal, so any alpha gives the same pose.
  wheelPrevious_ = wheelCurrent_;
}

float RaycastCar::speedKmh() const {
  const btVector3 forward = chassis_.getWorldTransform().getBasis() * kForward;
  // Only motion along the car's nose counts, so a pure sideways slide reads 0. The factor turns
  // m/s into km/h: 10 m/s is 36.
  return forward.dot(chassis_.getLinearVelocity()) * 3.6f;
}

int RaycastCar::wheelsInContact() const {
  int n = 0;
  for (int i = 0; i < vehicle_.getNumWheels(); ++i) n += vehicle_.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

Pose RaycastCar::wheelPose(int wheel, float alpha) const {
  // The index is used unchecked: the caller must pass 0 up to the wheel count minus 1.
  const auto i = static_cast<std::size_t>(wheel);
  return blend(wheelPrevious_[i], wheelCurrent_[i], alpha);
}

}  // namespace engine::physics::detail
