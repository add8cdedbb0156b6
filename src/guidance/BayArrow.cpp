// Placing the arrow after the car has moved in the frame. Depends on the car controller, the
// level's shown bay and the engine's objects.
#include "guidance/BayArrow.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "levels/ShownBay.hpp"
#include "vehicle/CarController.hpp"

namespace guidance {

void BayArrow::lateUpdate() {
  if (gameObject().childCount() == 0) return;
  engine::GameObject& picture = gameObject().child(0);
  const vehicle::CarController* car = vehicle::CarController::playerCar.get();
  const engine::GameObject* bay = levels::shownBay(runtime());
  glm::vec3 to(0.0f);
  if (car && bay) {
    to = bay->position() - car->gameObject().position();
    to.y = 0.0f;
  }
  const bool show = car && bay && car->canControl && glm::length(to) > hideWithin;
  if (picture.activeSelf() != show) picture.setActive(show);
  if (!show) return;
  // A bay beside or behind the car would put the arrow out of the follow view: it stays in front,
  // within `offAxis` of the car's heading, and turns to point the way round.
  const glm::vec3 forward = car->gameObject().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const float heading = std::atan2(forward.x, forward.z);
  const float towards = std::atan2(to.x, to.z);
  const float off = std::remainder(towards - heading, 2.0f * glm::pi<float>());
  const float placed = heading + std::clamp(off, -glm::radians(offAxis), glm::radians(offAxis));
  const glm::vec3 along(std::sin(placed), 0.0f, std::cos(placed));
  const float lift = height + bob * std::sin(2.0f * glm::pi<float>() * static_cast<float>(runtime().time().time));
  gameObject().localPosition = car->gameObject().position() + along * ahead + glm::vec3(0.0f, lift, 0.0f);
  gameObject().localRotation = glm::angleAxis(towards, glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(-tilt), glm::vec3(1.0f, 0.0f, 0.0f));
}

void BayArrow::describe(engine::TypeRegistry& types) {
  types.add<BayArrow>("BayArrow")
      .field("ahead", &BayArrow::ahead)
      .field("hideWithin", &BayArrow::hideWithin)
      .field("height", &BayArrow::height)
      .field("tilt", &BayArrow::tilt)
      .field("offAxis", &BayArrow::offAxis)
      .field("bob", &BayArrow::bob);
}

}  // namespace guidance
