// Blending of poses for drawing between physics steps. Depends on glm.
#include "engine/physics/Pose.hpp"

#include <algorithm>

namespace engine::physics {

Pose blend(const Pose& from, const Pose& to, float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  return {from.position + (to.position - from.position) * a, glm::slerp(from.rotation, to.rotation, a)};
}

}  // namespace engine::physics
