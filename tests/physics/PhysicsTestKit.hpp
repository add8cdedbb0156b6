// Small helpers shared by the physics tests: a floor, event filters, pose comparison.
// Depends on the physics world and glm.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine::physics::testkit {

// A static box whose top face is at y = top, 200 m across.
inline BodyId addFloor(PhysicsWorld& world, float top = 0.0f, std::uint64_t userId = 1,
                       glm::quat tilt = glm::quat(1, 0, 0, 0)) {
  // Leaves mass unset and so relies on the default description being static.
  BodyDesc d;
  d.shape = ShapeDesc::box({100.0f, 0.5f, 100.0f});
  d.rotation = tilt;
  // Turns the half-thickness offset together with the box, so the middle of the top face stays at
  // (0, top, 0) at any tilt. Untilted with top 0, the centre is at y = -0.5.
  d.position = glm::vec3(0.0f, top, 0.0f) + tilt * glm::vec3(0.0f, -0.5f, 0.0f);
  d.userId = userId;
  d.friction = 0.8f;
  return world.createBody(d);
}

inline BodyDesc dynamicSphere(glm::vec3 at, float radius, std::uint64_t userId, float mass = 1.0f) {
  BodyDesc d;
  d.shape = ShapeDesc::sphere(radius);
  d.mass = mass;
  d.position = at;
  d.userId = userId;
  return d;
}

inline BodyDesc staticBox(glm::vec3 at, glm::vec3 half, std::uint64_t userId, bool trigger = false) {
  BodyDesc d;
  // Takes half extents: {1, 0.5, 1} makes a box 2 m wide and 1 m high.
  d.shape = ShapeDesc::box(half);
  d.position = at;
  d.userId = userId;
  d.isTrigger = trigger;
  return d;
}

// The pair is ordered, so the same contact seen from the other side needs a second call with the
// ids swapped.
inline int count(const std::vector<ContactEvent>& events, ContactKind kind, std::uint64_t self, std::uint64_t other) {
  int n = 0;
  for (const ContactEvent& e : events) n += e.kind == kind && e.selfUserId == self && e.otherUserId == other;
  return n;
}

inline int countKind(const std::vector<ContactEvent>& events, ContactKind kind) {
  int n = 0;
  for (const ContactEvent& e : events) n += e.kind == kind;
  return n;
}

inline bool involves(const std::vector<ContactEvent>& events, std::uint64_t userId) {
  for (const ContactEvent& e : events) {
    if (e.selfUserId == userId || e.otherUserId == userId) return true;
  }
  return false;
}

// Compares bits rather than values, so 0.0 and -0.0 differ. Position and rotation are compared
// separately, which keeps padding between them out of the result.
inline bool sameBits(const Pose& a, const Pose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

}  // namespace engine::physics::testkit
