// How far each spot of the ground lies from the nearest obstacle, on a fine grid, so that most
// footprints are known clear or known blocked from a few lookups and only those in between are
// tested against the obstacles themselves. Obstacles that cost a life and the rest are kept
// apart, as they are given different margins. Depends on the plane geometry.
#pragma once
#include <cstdint>
#include <vector>

#include "autopilot/Geometry.hpp"

namespace autopilot {

class ClearanceField {
 public:
  enum class Verdict { Clear, Blocked, Unsure };

  ClearanceField() = default;
  // Ready for obstacles within `low` to `high`.
  ClearanceField(glm::vec2 low, glm::vec2 high);
  void add(const Rect& r, bool costsLife);

  // What the exact test (an overlap with `margin` to spare next to an obstacle that costs a
  // life, half of it next to the rest) says of `r`, where a few lookups can tell for sure.
  Verdict judge(const Rect& r, float margin) const;

  static constexpr float cell = 0.25f;
  static constexpr float reach = 2.5f;  // beyond, "far": enough for any car's verdict

 private:
  glm::vec2 origin_{0.0f};
  int width_ = 0, depth_ = 0;
  // Distance from each cell's middle in centimetres, rounded down, capped at `reach`: both
  // kinds side by side and small, so that a lookup touches memory once.
  struct Spot {
    std::uint8_t life, rest;
  };
  static constexpr int far = 250;
  const Spot* spotAt(const glm::vec2& p) const;  // null outside the grid
  std::vector<Spot> spots_;
  // What a footprint's size and margin make of the bounds; a search asks for the same car with
  // the same margin nearly every time, so the last one is kept (one search at a time).
  struct Bounds {
    float halfLength = -1.0f, halfWidth = -1.0f, margin = -1.0f;
    bool lengthwise = true;
    float half = 0.0f, piece = 0.0f, inner = 0.0f;
    int pieces = 1, lifeClear = 0, restClear = 0, lifeBlocked = 0, restBlocked = 0;
  };
  const Bounds& boundsFor(const Rect& r, float margin) const;
  mutable Bounds last_;
};

}  // namespace autopilot
