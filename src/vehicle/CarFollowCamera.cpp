// The chase camera. Depends on the camera rig helpers.
#include "vehicle/CarFollowCamera.hpp"

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "vehicle/CameraRig.hpp"

namespace vehicle {

void CarFollowCamera::awake() {
  if (!target) target = rig::carAbove(gameObject());
  target.setLabel("CarFollowCamera.target");
}

void CarFollowCamera::lateUpdate() {
  engine::GameObject* car = target.get();
  if (!car) return;
  const glm::vec3 at = car->position();
  const float carYaw = rig::heading(*car);
  constexpr float teleport = 15.0f;  // metres in one frame: a respawn, not driving
  if (!placed_ || glm::length(at - last_) > teleport) {
    yaw_ = carYaw;
    placed_ = true;
  } else {
    const float follow = 1.0f - std::exp(-headingDamping * runtime().time().deltaTime);
    yaw_ += rig::angleBetween(carYaw, yaw_) * follow;
  }
  last_ = at;
  // Placed from this frame's car pose, not eased after it: a lagging position would jitter
  // against the physics steps.
  engine::GameObject& self = gameObject();
  const glm::vec3 eye = at - rig::headingDirection(yaw_) * distance + glm::vec3(0, height, 0);
  self.setPosition(eye);
  self.setRotation(rig::lookAt(eye, at + glm::vec3(0, lookHeight, 0), framing));
}

void CarFollowCamera::describe(engine::TypeRegistry& types) {
  types.add<CarFollowCamera>("CarFollowCamera")
      .field("target", &CarFollowCamera::target)
      .field("distance", &CarFollowCamera::distance)
      .field("height", &CarFollowCamera::height)
      .field("lookHeight", &CarFollowCamera::lookHeight)
      .field("framing", &CarFollowCamera::framing)
      .field("headingDamping", &CarFollowCamera::headingDamping);
}

}  // namespace vehicle
