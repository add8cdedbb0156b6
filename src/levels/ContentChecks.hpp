// What the driving scene needs to find in a level: the bays with their corner markers, one start,
// the spawn points, and obstacles, checkpoints, bounds and finish shaped as the car expects.
// Depends on LevelTree.
#pragma once
#include <string>
#include <vector>

#include "levels/LevelTree.hpp"

namespace levels {

// The smallest car the game offers: a bay must let it touch all four markers at once.
inline constexpr float smallestCarWidth = 1.7f;
inline constexpr float smallestCarLength = 4.0f;
// The largest stands in a bay clear of out-of-bounds by this much, so a thumb a little off does
// not cost a life at the last moment.
inline constexpr float largestCarWidth = 1.88f;
inline constexpr float largestCarLength = 4.6f;
inline constexpr float bayClearOfBounds = 0.8f;
// How far the smallest car may stand off the middle of a bay, to either side and to either end,
// and still touch all four markers: room that a player steering with a thumb can hit.
inline constexpr float baySlackSideways = 0.15f;
inline constexpr float baySlackLengthwise = 0.3f;
// Solid obstacles may touch but not stand inside each other.
inline constexpr float obstacleOverlapAllowed = 0.01f;
// Trigger volumes see a car only where they reach its body or its parking sensor: every car's body
// starts about 0.3 m up and every sensor ends 0.7 m up, so a volume must cover part of this band.
inline constexpr float bodyBottom = 0.35f;
inline constexpr float bodyTop = 0.65f;
inline constexpr std::size_t objectBudget = 300;
inline constexpr std::size_t leastSpawnPoints = 5;

struct Summary {
  std::size_t bays = 0;
  std::size_t obstacles = 0;
  std::size_t outOfBounds = 0;
  std::size_t checkpoints = 0;
  std::size_t spawnPoints = 0;
  std::size_t finishes = 0;
  std::size_t objects = 0;
};

Summary checkContent(const Level& level, std::vector<Problem>& problems);
// "1 bay, 4 obstacles, 4 out-of-bounds volumes, 1 checkpoint, 7 cash spawn points, 1 finish, 120 objects"
std::string describe(const Summary& summary);

// The point a car aims for in bay `bay`: the middle of its markers, or the bay's own position.
glm::vec3 bayCentre(const Level& level, int bay);

}  // namespace levels
