// Definition of a raycast car: chassis, wheels, suspension, grip, and the tuned default road car.
// Car frame: +y up, -z forward, +x right; the origin is the centre of mass. Depends on glm.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

struct WheelDesc {
  glm::vec3 connection{0.0f};  // top of the suspension in the car frame; the wheel hangs below it
  float radius = 0.32f;
  float width = 0.22f;  // for drawing; the wheel touches the ground through a ray
  bool front = true;
  bool steered = false;
  bool powered = false;
};

// Stiffness and damping are per kilogram of car, as the suspension solver takes them.
struct SuspensionDesc {
  float restLength = 0.3f;
  float stiffness = 20.0f;
  float damping = 2.3f;      // while extending
  float compression = 4.4f;  // damping while compressing
  float maxTravel = 0.2f;    // metres either side of the rest length
  float maxForce = 20000.0f;  // newtons per wheel; must carry the car's share of its weight
};

struct VehicleDesc {
  glm::vec3 position{0.0f};  // of the centre of mass
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t userId = 0;
  float mass = 1200.0f;
  // The chassis is one box placed above the centre of mass, so the car sits low and resists
  // rolling over.
  glm::vec3 chassisHalfExtents{0.9f, 0.45f, 2.1f};
  glm::vec3 chassisCentre{0.0f, 0.25f, 0.0f};
  float chassisFriction = 0.5f;
  float chassisRestitution = 0.1f;
  float linearDamping = 0.02f;
  float angularDamping = 0.1f;
  std::vector<WheelDesc> wheels;
  SuspensionDesc suspension;
  float frictionSlip = 1.8f;    // tyre grip: about the largest force per newton of wheel load
  float rollInfluence = 0.1f;   // 0 = side forces act at the centre of mass (no roll), 1 = at the road
  float maxSteering = 0.6632f;  // radians (38 degrees); steering input is clamped to it
  float holdSpeed = 0.3f;       // m/s: below it, braking with no drive holds the car still

  // A small front-driven road car, 4.2 m x 1.8 m, 1200 kg, wheels front-left, front-right,
  // rear-left, rear-right. About 2500 N on each front wheel takes it to 50 km/h in 3.5 s.
  static VehicleDesc smallRoadCar();
};

// Applied every step until changed.
struct VehicleInput {
  float engineForce = 0.0f;  // newtons on each powered wheel; negative drives backwards
  float brakeForce = 0.0f;   // newtons on each wheel, >= 0
  float steering = 0.0f;     // radians on the steered wheels; positive turns left
};

}  // namespace engine::physics
