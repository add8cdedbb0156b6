// One raycast car on a chassis body: wheel inputs, the brake hold at standstill, wheel poses
// for drawing (internal to physics; the world owns the chassis body). Depends on Bullet.
#pragma once
#include <string>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/Handle.hpp"
#include "engine/physics/Pose.hpp"
#include "engine/physics/RayFilter.hpp"
#include "engine/physics/VehicleDesc.hpp"

namespace engine::physics::detail {

class RaycastCar {
 public:
  // Empty when `desc` is usable, otherwise what is wrong with it.
  static std::string check(const VehicleDesc& desc);

  RaycastCar(btCollisionWorld& world, btRigidBody& chassis, BodyId chassisId, const VehicleDesc& desc);

  btRaycastVehicle& vehicle() { return vehicle_; }
  BodyId chassisId() const { return chassisId_; }
  const VehicleDesc& desc() const { return desc_; }

  void setInput(const VehicleInput& input) { input_ = input; }
  // Hands the inputs to the wheels and, braking at a crawl, holds the car in place.
  void beforeStep(const btVector3& gravity);
  void afterStep();
  // After a teleport: springs at rest, wheels cast onto the ground at once, nothing to blend.
  void settle();
  // After a pose change without new contacts: nothing to blend.
  void snapWheels();

  float speedKmh() const;
  int wheelsInContact() const;
  Pose wheelPose(int wheel, float alpha) const;
  bool held() const { return held_; }

 private:
  VehicleDesc desc_;
  BodyId chassisId_;
  btRigidBody& chassis_;
  WheelRaycaster raycaster_;
  btRaycastVehicle vehicle_;
  VehicleInput input_;
  bool held_ = false;
  std::vector<Pose> wheelPrevious_;
  std::vector<Pose> wheelCurrent_;
};

}  // namespace engine::physics::detail
