// A whole level planned ahead for one car: from the start marker into each bay in turn, each
// plan starting where the last one parked. The autopilot plans bay by bay as it drives; this is
// the same planning done at once, for checks and measurements of the levels. Depends on the
// planner, the bay goals and the engine's templates.
#pragma once
#include <string>
#include <vector>

#include "autopilot/PathPlanner.hpp"

namespace engine {
class Runtime;
}

namespace autopilot {

struct Route {
  std::vector<Plan> bays;  // up to the first bay without a plan
  std::string error;       // the level or car could not be read
  bool complete() const;
};

// The car's shape from its template ("cars/Car2"), without making a car.
bool carShapeOf(engine::Runtime& runtime, const std::string& carTemplate, CarShape& shape, std::string& error);

// Copies the level template ("levels/Level07") into the loaded scene, plans every bay, and
// removes the copy again.
Route planRoute(engine::Runtime& runtime, const std::string& levelTemplate, const CarShape& car);

}  // namespace autopilot
