// Checks and printing of numbers that enter the physics world from outside (internal to physics).
// Depends on glm.
#pragma once
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Pose.hpp"

namespace engine::physics::detail {

inline bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool positive(float f) { return std::isfinite(f) && f > 0.0f; }
inline bool positive(glm::vec3 v) { return positive(v.x) && positive(v.y) && positive(v.z); }
inline bool nonNegative(float f) { return std::isfinite(f) && f >= 0.0f; }
inline bool usableRotation(const glm::quat& q) {
  const float len = glm::length(q);
  return std::isfinite(len) && len > 1e-6f;
}
inline bool usable(const Pose& p) { return finite(p.position) && usableRotation(p.rotation); }
inline Pose normalised(const Pose& p) { return {p.position, glm::normalize(p.rotation)}; }

std::string text(float f);
std::string text(glm::vec3 v);

}  // namespace engine::physics::detail
