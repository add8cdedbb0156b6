// Factories of shape descriptions. Depends on glm.
#include "engine/physics/ShapeDesc.hpp"

#include <utility>

namespace engine::physics {

// Each factory starts from a default description, sets the kind and fills just the fields that go
// with it; the rest keep their defaults. No values are checked here, so a negative radius passes
// through unchanged.
ShapeDesc ShapeDesc::box(glm::vec3 halfExtents) {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.halfExtents = halfExtents;
  return d;
}

ShapeDesc ShapeDesc::sphere(float radius) {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius;
  return d;
}

ShapeDesc ShapeDesc::capsule(float radius, float height) {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  return d;
}

// Both lists are taken by value and moved in, so a caller that passes temporaries pays for no
// copy.
ShapeDesc ShapeDesc::triangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  ShapeDesc d;
  d.kind = ShapeKind::TriangleMesh;
  d.vertices = std::move(vertices);
  d.indices = std::move(indices);
  return d;
}

ShapeDesc ShapeDesc::compound(std::vector<CompoundChild> children) {
  ShapeDesc d;
  d.kind = ShapeKind::Compound;
  d.children = std::move(children);
  return d;
}

}  // namespace engine::physics
