// Definition of a rigid body with its defaults; checked where it enters the world.
// Depends on glm and the shape description.
#pragma once
#include <cstdint>

#include "engine/physics/Handle.hpp"
#include "engine/physics/ShapeDesc.hpp"

namespace engine::physics {

struct BodyDesc {
  ShapeDesc shape;
  float mass = 0.0f;       // 0 = static; a kinematic body keeps its mass for when it turns dynamic
  bool kinematic = false;  // moved only through setKinematicTarget
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool isTrigger = false;  // reports overlaps, pushes nothing
  bool enabled = true;     // a disabled body takes no part in contacts, triggers or raycasts
  std::uint64_t userId = 0;
  float friction = 0.5f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;   // 0..1
  float angularDamping = 0.05f;  // 0..1
  // A trigger glued to another body (a car's sensor): it follows the parent every step, with
  // position and rotation above taken in the parent's frame, and never reports its parent.
  // It must be a trigger of mass 0; it is moved kinematically by the world.
  BodyId attachTo{};
};

}  // namespace engine::physics
