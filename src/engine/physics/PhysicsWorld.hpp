// The rigid-body world: bodies, triggers and collision events, raycasts and raycast cars, stepped
// at a fixed 50 Hz with gravity -9.81 along y. Knows nothing of scene objects: bodies carry an
// opaque userId. Depends on glm at the API and on Bullet inside.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/BodyDesc.hpp"
#include "engine/physics/ContactEvent.hpp"
#include "engine/physics/Handle.hpp"
#include "engine/physics/Pose.hpp"
#include "engine/physics/RayHit.hpp"
#include "engine/physics/Timing.hpp"
#include "engine/physics/VehicleDesc.hpp"

namespace engine::physics {

// Calls on a stale or null id do nothing and return false or empty. Bad descriptions and calls
// that do not apply to the body (a velocity on a static body, say) also log an error line
// naming the call, the body and its userId. The same calls in the same order give bit-identical
// results: nothing reads a clock.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Exactly one step of kStepSeconds; the caller decides how many per frame. Clears and refills
  // events().
  void step();
  // The last step's events, ordered by pair of bodies. They come from the step's collision
  // pass, which runs on the poses the step starts from (those after the step before).
  const std::vector<ContactEvent>& events() const;

  BodyId createBody(const BodyDesc& desc);  // null id (and an error line) on a bad desc
  bool destroyBody(BodyId id);              // a car's chassis goes with destroyVehicle only
  bool isAlive(BodyId id) const;
  std::optional<std::uint64_t> userId(BodyId id) const;

  std::optional<Pose> pose(BodyId id) const;
  // Between the last two steps: alpha 0 is the step before, 1 the latest. Draw with this.
  std::optional<Pose> interpolatedPose(BodyId id, float alpha) const;
  // A teleport: no blending across it. Velocities are kept.
  bool setPose(BodyId id, const Pose& pose);
  // Moves a kinematic body by the next step, pushing what is in the way.
  bool setKinematicTarget(BodyId id, const Pose& pose);

  std::optional<glm::vec3> linearVelocity(BodyId id) const;
  std::optional<glm::vec3> angularVelocity(BodyId id) const;
  bool setLinearVelocity(BodyId id, glm::vec3 velocity);   // dynamic bodies only
  bool setAngularVelocity(BodyId id, glm::vec3 velocity);  // dynamic bodies only
  // Forces act through the next step only; impulses change velocity at once. The point is in
  // world space; without one the push goes through the centre of mass.
  bool applyForce(BodyId id, glm::vec3 force);
  bool applyForce(BodyId id, glm::vec3 force, glm::vec3 worldPoint);
  bool applyImpulse(BodyId id, glm::vec3 impulse);
  bool applyImpulse(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint);

  // A disabled body keeps its pose and takes no part in contacts, triggers or raycasts; pairs it
  // was in end with exit events after the next step.
  bool setEnabled(BodyId id, bool enabled);
  std::optional<bool> isEnabled(BodyId id) const;
  // Kinematic stops the body where it is; back to dynamic resumes it with its mass, at rest (a
  // body made with mass 0 goes back to static). Works for a car's chassis (freezing the car).
  bool setKinematic(BodyId id, bool kinematic);
  std::optional<bool> isKinematic(BodyId id) const;

  // Closest hit along the segment; triggers only when asked; disabled bodies never.
  std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to, bool includeTriggers = false) const;

  VehicleId createVehicle(const VehicleDesc& desc);  // null id (and an error line) on a bad desc
  bool destroyVehicle(VehicleId id);                 // with its chassis body
  BodyId vehicleBody(VehicleId id) const;            // the chassis: pose, events, kinematic, enabled
  bool setVehicleInput(VehicleId id, const VehicleInput& input);
  std::optional<float> speedKmh(VehicleId id) const;  // signed: negative when rolling backwards
  std::optional<int> wheelsInContact(VehicleId id) const;
  // A wheel's world pose between the last two steps (alpha as interpolatedPose): it turns with
  // the road and steers. Wheels are numbered as in the desc.
  std::optional<Pose> wheelPose(VehicleId id, int wheel, float alpha) const;
  // True when the last step held the car still (braking at a crawl with no drive).
  std::optional<bool> isHeld(VehicleId id) const;
  // A respawn: teleport, zero velocities, springs at rest and wheels put onto the ground at once.
  bool resetVehicle(VehicleId id, const Pose& pose);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine::physics
