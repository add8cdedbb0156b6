// Position and rotation of a body in world space, and the blend used to draw between steps.
// Depends on glm.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// alpha 0 gives `from`, 1 gives `to`; rotation takes the short way round.
Pose blend(const Pose& from, const Pose& to, float alpha);

}  // namespace engine::physics
