// What the world reports after a step: trigger overlaps and collisions between bodies.
// Depends on glm and the id types.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/Handle.hpp"

namespace engine::physics {

enum class ContactKind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

// Trigger events: `self` is the trigger (a pair of two triggers reports once for each).
// Collision events come once for each body of the pair, each seen from its own side.
struct ContactEvent {
  ContactKind kind = ContactKind::CollisionEnter;
  BodyId self;
  BodyId other;
  std::uint64_t selfUserId = 0;
  std::uint64_t otherUserId = 0;
  int selfChild = -1;   // index of the compound child that touched first; -1 for a single shape
  int otherChild = -1;
  glm::vec3 point{0.0f};   // enter events: first contact point, world space
  glm::vec3 normal{0.0f};  // enter events: unit normal pointing from `other` towards `self`
};

}  // namespace engine::physics
