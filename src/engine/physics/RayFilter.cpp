// Filtered raycasts for world queries and car wheels. Depends on Bullet.
#include "engine/physics/RayFilter.hpp"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine::physics::detail {

FilteredClosestRay::FilteredClosestRay(const btVector3& from, const btVector3& to, bool includeTriggers,
                                       const btCollisionObject* skip)
    : ClosestRayResultCallback(from, to), includeTriggers(includeTriggers), skip(skip) {}

bool FilteredClosestRay::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object == skip) return false;
  return includeTriggers || object->hasContactResponse();
}

WheelRaycaster::WheelRaycaster(const btCollisionWorld& world, const btCollisionObject& chassis)
    : world_(world), chassis_(chassis) {}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  FilteredClosestRay ray(from, to, false, &chassis_);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
  if (!body) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  // The car pushes what it stands on through this pointer (a static body ignores it).
  return const_cast<btRigidBody*>(body);
}

}  // namespace engine::physics::detail
