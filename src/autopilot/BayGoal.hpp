// Where a car must stand to park in a bay, as a player reads it from the ground: the middle of
// the bay's four corner markers, lined up with the bay; backed in where chevrons are painted,
// else either way round. Depends on the engine's objects and the planner's goal.
#pragma once
#include <optional>
#include <string>

#include "autopilot/PathPlanner.hpp"

namespace engine {
class GameObject;
}

namespace autopilot {

// Empty, with `error` saying why, when the bay does not hold its four markers.
std::optional<Goal> goalOf(const engine::GameObject& bay, std::string& error);

}  // namespace autopilot
