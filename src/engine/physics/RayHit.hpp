// Result of a raycast against the world. Depends on glm and the id types.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/Handle.hpp"

namespace engine::physics {

struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing the ray's start
  float fraction = 0.0f;   // 0 at `from`, 1 at `to`
  BodyId body;
  std::uint64_t userId = 0;
};

}  // namespace engine::physics
