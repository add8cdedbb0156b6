// Can a car get there? A 0.5 m grid over the level's ground, blocked within half a car's width
// of solid bodies and out-of-bounds volumes, filled from the start; every bay, checkpoint,
// respawn point, finish and cash spawn point must be reached. Depends on LevelTree.
#pragma once
#include <string>
#include <vector>

#include "levels/LevelTree.hpp"

namespace levels {

inline constexpr float gridCell = 0.5f;
inline constexpr float carHalfWidth = 0.9f;  // of the 4.2 x 1.8 m car the levels are built for
// Solid bodies block the car where they reach between the bottom of its body and its roof.
inline constexpr float blockLow = 0.2f;
inline constexpr float blockHigh = 1.5f;

struct ReachGrid {
  enum Kind : char { Free, Solid, OutOfBounds };
  struct Target {
    std::string path;
    glm::vec3 point;
    char what;  // 'B' bay, 'L' checkpoint, 'R' respawn point, 'F' finish, 'C' cash spawn point
  };
  float minX = 0.0f, minZ = 0.0f;
  int width = 0, depth = 0;
  std::vector<char> kind;      // per cell, x fastest
  std::vector<int> blocker;    // the node that blocks a cell, or -1
  std::vector<char> reached;
  glm::vec3 start{0.0f};
  std::vector<Target> targets;

  int cellOf(float x, float z) const;  // -1 off the grid
};

// Adds a problem for each place the car cannot reach; the grid is kept for a map when asked.
void checkReachability(const Level& level, std::vector<Problem>& problems, ReachGrid* keep = nullptr);

}  // namespace levels
