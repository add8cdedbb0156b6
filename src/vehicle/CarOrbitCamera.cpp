// The orbit camera. Depends on the camera rig helpers.
#include "vehicle/CarOrbitCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "vehicle/CameraRig.hpp"

namespace vehicle {

void CarOrbitCamera::awake() {
  if (!target) target = rig::carAbove(gameObject());
  target.setLabel("CarOrbitCamera.target");
}

void CarOrbitCamera::orbit(glm::vec2 delta) {
  // The picture follows the finger: a drag to the right swings the view round to the left.
  yaw_ += delta.x * dragDegrees;
  pitch = std::clamp(pitch - delta.y * dragDegrees, minPitch, maxPitch);
}

void CarOrbitCamera::lateUpdate() {
  engine::GameObject* car = target.get();
  if (!car) return;
  if (!placed_) {
    yaw_ = rig::heading(*car);  // starts from behind the car
    placed_ = true;
  }
  pitch = std::clamp(pitch, minPitch, maxPitch);
  const glm::vec3 aim = car->position() + glm::vec3(0, lookHeight, 0);
  const float up = glm::radians(pitch);
  const glm::vec3 eye = aim - rig::headingDirection(yaw_) * (distance * std::cos(up)) +
                        glm::vec3(0, distance * std::sin(up), 0);
  gameObject().setPosition(eye);
  gameObject().setRotation(rig::lookAt(eye, aim));
}

void CarOrbitCamera::describe(engine::TypeRegistry& types) {
  types.add<CarOrbitCamera>("CarOrbitCamera")
      .field("target", &CarOrbitCamera::target)
      .field("distance", &CarOrbitCamera::distance)
      .field("lookHeight", &CarOrbitCamera::lookHeight)
      .field("pitch", &CarOrbitCamera::pitch)
      .field("minPitch", &CarOrbitCamera::minPitch)
      .field("maxPitch", &CarOrbitCamera::maxPitch)
      .field("dragDegrees", &CarOrbitCamera::dragDegrees);
}

}  // namespace vehicle
