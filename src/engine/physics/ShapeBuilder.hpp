// Turns a shape description into Bullet shapes after checking it (internal to physics).
// Depends on Bullet.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/physics/ShapeDesc.hpp"

namespace engine::physics::detail {

// Owns a shape with all its parts; the root is destroyed first, the meshes it reads last.
struct BuiltShape {
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCollisionShape> root;
  bool hasMesh = false;  // concave: only static or kinematic bodies may carry it
};

// On a bad description returns no root and sets `error` to what is wrong and where.
BuiltShape buildShape(const ShapeDesc& desc, std::string& error);

}  // namespace engine::physics::detail
