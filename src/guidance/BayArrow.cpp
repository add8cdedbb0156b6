// Placing the arrow after the car has moved in the frame. Depends on the car controller and the
// engine's objects.
#include "guidance/BayArrow.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "vehicle/CarController.hpp"

namespace guidance {
namespace {

// The bay shown now: the first active child of the bays' container.
const engine::GameObject* currentBay(engine::Runtime& runtime) {
  const engine::GameObject* group = runtime.find("TotalParkings");
  if (!group) return nullptr;
  for (const auto& c : group->children()) {
    if (c->activeInHierarchy() && !c->removed()) return c.get();
  }
  return nullptr;
}

}  // namespace

void BayArrow::lateUpdate() {
  if (gameObject().childCount() == 0) return;
  engine::GameObject& picture = gameObject().child(0);
  const vehicle::CarController* car = vehicle::CarController::playerCar.get();
  const engine::GameObject* bay = currentBay(runtime());
  glm::vec3 to(0.0f);
  if (car && bay) {
    to = bay->position() - car->gameObject().position();
    to.y = 0.0f;
  }
  const bool show = car && bay && car->canControl && glm::length(to) > hideWithin;
  if (picture.activeSelf() != show) picture.setActive(show);
  if (!show) return;
  const glm::vec3 way = glm::normalize(to);
  const float lift = height + bob * std::sin(2.0f * glm::pi<float>() * static_cast<float>(runtime().time().time));
  gameObject().localPosition = car->gameObject().position() + way * ahead + glm::vec3(0.0f, lift, 0.0f);
  gameObject().localRotation = glm::angleAxis(std::atan2(way.x, way.z), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(-tilt), glm::vec3(1.0f, 0.0f, 0.0f));
}

void BayArrow::describe(engine::TypeRegistry& types) {
  types.add<BayArrow>("BayArrow")
      .field("ahead", &BayArrow::ahead)
      .field("hideWithin", &BayArrow::hideWithin)
      .field("height", &BayArrow::height)
      .field("tilt", &BayArrow::tilt)
      .field("bob", &BayArrow::bob);
}

}  // namespace guidance
