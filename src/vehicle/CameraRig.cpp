// Shared arithmetic of the follow and orbit cameras. Depends on the car controller and glm.
#include "vehicle/CameraRig.hpp"

#include <cmath>

#include "vehicle/CarController.hpp"

namespace vehicle::rig {

// The search starts at the parent, so a controller on the rig itself is not found.
engine::Ref<engine::GameObject> carAbove(engine::GameObject& rig) {
  for (engine::GameObject* o = rig.parent(); o; o = o->parent()) {
    if (o->getComponent<CarController>()) return engine::Ref<engine::GameObject>::to(o);
  }
  return {};
}

float heading(const engine::GameObject& object) {
  const glm::vec3 f = object.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

glm::vec3 headingDirection(float degrees) {
  const float a = glm::radians(degrees);
  return {std::sin(a), 0.0f, std::cos(a)};
}

// The remainder lies between -360 and 360, so one correction is enough: from 350 to 10 gives 340,
// folded to -20, the short way round.
float angleBetween(float from, float to) {
  float d = std::fmod(from - to, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

glm::quat lookAt(const glm::vec3& eye, const glm::vec3& point, float pitchDown) {
  glm::vec3 dir = point - eye;
  // Normalising a vector of almost no length would give no usable direction, so +z stands in.
  if (glm::length(dir) < 1e-4f) dir = {0, 0, 1};
  const glm::quat look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
  // Multiplied on the right, the tilt turns about the camera's own x axis, not the world's.
  return glm::normalize(look * glm::angleAxis(glm::radians(pitchDown), glm::vec3(1, 0, 0)));
}

}  // namespace vehicle::rig
