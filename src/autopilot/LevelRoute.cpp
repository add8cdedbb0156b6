// Planning a level bay after bay. Depends on the planner, the level map, bay goals, the car
// controller's fields and the engine's object builder.
#include "autopilot/LevelRoute.hpp"

#include <glm/trigonometric.hpp>

#include "autopilot/Autopilot.hpp"
#include "autopilot/BayGoal.hpp"
#include "autopilot/LevelMap.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/data/ObjectBuilder.hpp"
#include "engine/data/Template.hpp"
#include "vehicle/CameraRig.hpp"
#include "vehicle/CarController.hpp"

namespace autopilot {

// Looking at the last bay is enough because `planRoute` stops at the first one without a plan. A
// level with no bays does not count as complete.
bool Route::complete() const {
  return error.empty() && !bays.empty() && bays.back().found;
}

// Builds the car's objects only to read the controller, and lets them go on return. `shape` is
// written only on success; a failure fills `error` instead.
bool carShapeOf(engine::Runtime& runtime, const std::string& carTemplate, CarShape& shape, std::string& error) {
  try {
    const auto tmpl = runtime.templates().get(carTemplate);
    engine::LoadContext ctx(runtime, runtime.templates(), tmpl->file);
    const auto car = engine::buildObjects(tmpl->data(), ctx).front();  // built, never woken
    const auto* controller = car->getComponent<vehicle::CarController>();
    if (!controller) {
      error = carTemplate + " has no CarController";
      return false;
    }
    shape = Autopilot::shapeOf(*controller);
    return true;
  } catch (const engine::LoadError& e) {
    error = e.what();
    return false;
  }
}

Route planRoute(engine::Runtime& runtime, const std::string& levelTemplate, const CarShape& car) {
  Route route;
  engine::GameObject* level = nullptr;
  try {
    level = &runtime.instantiate(*runtime.templates().get(levelTemplate));
  } catch (const engine::LoadError& e) {
    route.error = e.what();
    return route;
  }
  const engine::GameObject* start = nullptr;
  const engine::GameObject* bays = nullptr;
  std::vector<const engine::GameObject*> open{level};
  // Depth first from the level's root, ending once both are found, so the rest of a large level is
  // not visited.
  while (!open.empty() && (!start || !bays)) {
    const engine::GameObject* o = open.back();
    open.pop_back();
    if (o->tag() == "PlayerPos" && !start) start = o;
    if (o->name() == "TotalParkings") bays = o;
    for (const auto& c : o->children()) open.push_back(c.get());
  }
  if (!start || !bays) {
    route.error = levelTemplate + " has no start marker (\"PlayerPos\") or no \"TotalParkings\"";
  } else {
    // Must come after the level is instantiated, since it reads the whole loaded scene. With no
    // car to leave out, a car already standing there would count as an obstacle.
    const LevelMap map = LevelMap::fromScene(runtime, nullptr);
    const PathPlanner planner(map, car);
    // The rig's heading is in degrees, while a pose's yaw is in radians.
    Pose from{start->position().x, start->position().z, glm::radians(vehicle::rig::heading(*start))};
    for (const auto& bay : bays->children()) {
      const auto goal = goalOf(*bay, route.error);
      if (!goal) break;
      // A failed plan is kept too: its reason tells what blocked the way, and its `found` makes
      // `complete` answer false. Later bays are not tried, as each start depends on the bay
      // before.
      route.bays.push_back(planner.plan(from, *goal));
      if (!route.bays.back().found) break;
      from = goal->pose;
    }
  }
  // Reached with or without markers, so the copy is removed in both cases; the early return above
  // happens only when no level was made.
  level->setActive(false);  // out of every later map at once; removed at the end of the frame
  runtime.destroy(*level);
  return route;
}

}  // namespace autopilot
