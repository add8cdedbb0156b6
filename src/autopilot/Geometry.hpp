// Plane geometry of the autopilot, seen from above: poses with the game's yaw (degrees about the
// up axis from +z towards +x, so forward is (sin, cos) in x and z and a left turn raises it),
// oriented rectangles and their overlap. Depends on glm.
#pragma once
#include <cmath>

#include <glm/vec2.hpp>

namespace autopilot {

inline constexpr float pi = 3.14159265358979f;

// x and z of the ground, `yaw` in radians.
struct Pose {
  float x = 0.0f, z = 0.0f, yaw = 0.0f;
  glm::vec2 point() const { return {x, z}; }
  glm::vec2 forward() const { return {std::sin(yaw), std::cos(yaw)}; }
};

// Left of a direction on the ground: facing +z, +x is on the left.
inline glm::vec2 leftOf(const glm::vec2& u) { return {u.y, -u.x}; }
inline float wrapAngle(float a) {
  a = std::fmod(a + pi, 2.0f * pi);
  return a < 0.0f ? a + pi : a - pi;
}
inline glm::vec2 direction(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }
// The angle brought into [0, 2 pi): exactly what fmod gives, without its cost for the angles
// within two turns either way that searches meet nearly always.
inline float mod2pi(float a) {
  constexpr float turn = 2.0f * pi;
  float r = a;
  if (std::abs(a) >= 2.0f * turn) r = std::fmod(a, turn);
  else if (std::abs(a) >= turn) r = a - std::copysign(turn, a);  // exact, as the two are so near
  return r < 0.0f ? r + turn : r;
}

// A rectangle on the ground: its middle, the unit direction of its length, half length and width.
struct Rect {
  glm::vec2 centre{0.0f};
  glm::vec2 along{0.0f, 1.0f};
  float halfLength = 0.5f, halfWidth = 0.5f;

  bool overlaps(const Rect& o, float margin = 0.0f) const;
  // Distance from a point to the rectangle's outline (0 inside).
  float distance(const glm::vec2& p) const;
  glm::vec2 low() const;   // of its bounding box
  glm::vec2 high() const;
};

}  // namespace autopilot
