// Collision shapes described as plain data; the world turns them into its own shapes.
// Depends on glm.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, TriangleMesh, Compound };

struct CompoundChild;

// Only the fields of `kind` are read. Build one with the factories below.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 halfExtents{0.5f};          // box
  float radius = 0.5f;                  // sphere, capsule
  float height = 2.0f;                  // capsule: tip to tip along local y, at least 2 * radius
  std::vector<glm::vec3> vertices;      // triangle mesh (static or kinematic bodies only)
  std::vector<std::uint32_t> indices;   // triangle mesh: three per triangle
  std::vector<CompoundChild> children;  // compound: events name the child by its index here

  static ShapeDesc box(glm::vec3 halfExtents);
  static ShapeDesc sphere(float radius);
  static ShapeDesc capsule(float radius, float height);
  static ShapeDesc triangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  static ShapeDesc compound(std::vector<CompoundChild> children);
};

// A part of a compound placed in the body's frame (the body's origin is its centre of mass).
struct CompoundChild {
  ShapeDesc shape;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine::physics
