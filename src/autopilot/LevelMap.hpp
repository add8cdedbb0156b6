// What stops a car in a level, seen from above: the solid bodies at a car's height and the
// out-of-bounds volumes, each as a rectangle with the path of its object, with a clearance field
// that settles most footprints at once and a coarse grid so the rest are tested against their
// neighbours only. Built from the scene as it stands (what a player sees of the layout), or from
// rectangles for tests and benchmarks. Depends on the engine's objects and colliders.
#pragma once
#include <string>
#include <vector>

#include "autopilot/ClearanceField.hpp"
#include "autopilot/Geometry.hpp"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace autopilot {

struct Obstacle {
  Rect rect;
  std::string path;
  bool costsLife = false;  // an obstacle ("hurdle") or out of bounds ("GO"), not a wall
};

class LevelMap {
 public:
  explicit LevelMap(std::vector<Obstacle> obstacles);
  // Every active collider of the loaded scene that stops or fails a car, except those of `car`.
  static LevelMap fromScene(engine::Runtime& runtime, const engine::GameObject* car);

  // Whether the rectangle overlaps an obstacle with `margin` to spare (a larger one near those
  // that cost a life); `hit` names the first it meets (and has every answer tested exactly).
  bool blocked(const Rect& r, float margin, const Obstacle** hit = nullptr) const;
  const ClearanceField& clearance() const { return clearance_; }
  const std::vector<Obstacle>& obstacles() const { return obstacles_; }
  glm::vec2 low() const { return low_; }
  glm::vec2 high() const { return high_; }
  // The obstacle whose outline is nearest to `p`.
  const Obstacle* nearest(const glm::vec2& p) const;

 private:
  static constexpr float cell = 4.0f;
  std::vector<Obstacle> obstacles_;
  glm::vec2 low_{0.0f}, high_{0.0f};
  int width_ = 0, depth_ = 0;
  std::vector<std::vector<int>> cells_;
  ClearanceField clearance_;
};

}  // namespace autopilot
