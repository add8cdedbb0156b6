// Every rule a level is held to, by the level checker and by the driving scene before it plays a
// level: what the scene needs to find in it (ContentChecks) and whether a car can drive to every
// place it sends the player (Reachability). Depends on LevelTree, ContentChecks, Reachability.
#pragma once
#include <string>
#include <vector>

#include "levels/ContentChecks.hpp"
#include "levels/LevelTree.hpp"
#include "levels/Reachability.hpp"

namespace engine {
class Runtime;
}

namespace levels {

// Adds a problem for each rule `level` breaks; the reachability grid is kept when asked.
Summary checkLevel(const Level& level, std::vector<Problem>& problems, ReachGrid* keep = nullptr);

// The level template `name` ("levels/Level05") read as the game reads it and held to every rule:
// one line a problem, worded as the checker prints it; none when the level may be played.
std::vector<std::string> refusalsOf(engine::Runtime& runtime, const std::string& name);

}  // namespace levels
