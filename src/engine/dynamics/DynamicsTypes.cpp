/*
 * Passes the registry to Rigidbody and the four concrete collider classes; the abstract Collider
 * is not registered itself.
 */
#include "engine/dynamics/DynamicsTypes.hpp"

#include "engine/dynamics/Collider.hpp"
#include "engine/dynamics/Rigidbody.hpp"

namespace engine {

void registerDynamicsTypes(TypeRegistry& types) {
  Rigidbody::describe(types);
  BoxCollider::describe(types);
  SphereCollider::describe(types);
  CapsuleCollider::describe(types);
  MeshCollider::describe(types);
}

}  // namespace engine
