// Raycasts that skip triggers unless asked and can skip one object, for the world's queries
// and for the car's wheels (internal to physics). Depends on Bullet.
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace engine::physics::detail {

struct FilteredClosestRay : btCollisionWorld::ClosestRayResultCallback {
  FilteredClosestRay(const btVector3& from, const btVector3& to, bool includeTriggers,
                     const btCollisionObject* skip = nullptr);
  bool needsCollision(btBroadphaseProxy* proxy) const override;

  bool includeTriggers;
  const btCollisionObject* skip;
};

// The stock wheel raycaster stops at trigger volumes, so a trigger under a car lifted its wheels
// off the road; this one sees only what takes contacts, and never the car's own chassis.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(const btCollisionWorld& world, const btCollisionObject& chassis);
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  const btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace engine::physics::detail
