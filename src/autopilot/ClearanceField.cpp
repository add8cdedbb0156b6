// The distance grid and the bounds a footprint's verdict rests on. Depends on glm.
#include "autopilot/ClearanceField.hpp"

#include <algorithm>
#include <cmath>

namespace autopilot {
namespace {

// The distance at any point is within half a cell's diagonal of the one at the nearest cell's
// middle: distance to a set changes no faster than the point moves.
constexpr float slack = ClearanceField::cell * 0.70711f;
constexpr float epsilon = 1e-3f;
// Two rectangles this far apart are apart on one of their four sides' axes by at least the
// distance over this factor, which is what the exact test measures its margin on.
constexpr float sideAxisFactor = 1.41422f;

}  // namespace

ClearanceField::ClearanceField(glm::vec2 low, glm::vec2 high) : origin_(low - reach) {
  const glm::vec2 size = high - low + 2.0f * reach;
  width_ = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
  depth_ = std::max(1, static_cast<int>(std::ceil(size.y / cell)));
  spots_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), Spot{far, far});
}

void ClearanceField::add(const Rect& r, bool costsLife) {
  const glm::vec2 lo = (r.low() - reach - origin_) / cell, hi = (r.high() + reach - origin_) / cell;
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), x1 = std::min(width_ - 1, static_cast<int>(std::ceil(hi.x)));
  const int z0 = std::max(0, static_cast<int>(std::floor(lo.y))), z1 = std::min(depth_ - 1, static_cast<int>(std::ceil(hi.y)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 c = origin_ + (glm::vec2(static_cast<float>(x), static_cast<float>(z)) + 0.5f) * cell;
      Spot& spot = spots_[static_cast<std::size_t>(z) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
      std::uint8_t& d = costsLife ? spot.life : spot.rest;
      d = static_cast<std::uint8_t>(std::min(static_cast<float>(d), std::floor(r.distance(c) * 100.0f)));
    }
  }
}

const ClearanceField::Spot* ClearanceField::spotAt(const glm::vec2& p) const {
  const glm::vec2 g = (p - origin_) / cell;
  if (!(g.x >= 0.0f && g.y >= 0.0f)) return nullptr;  // then truncating is flooring
  const int x = static_cast<int>(g.x), z = static_cast<int>(g.y);
  if (x >= width_ || z >= depth_) return nullptr;
  return &spots_[static_cast<std::size_t>(z) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

const ClearanceField::Bounds& ClearanceField::boundsFor(const Rect& r, float margin) const {
  Bounds& b = last_;
  if (b.halfLength == r.halfLength && b.halfWidth == r.halfWidth && b.margin == margin) return b;
  b.halfLength = r.halfLength;
  b.halfWidth = r.halfWidth;
  b.margin = margin;
  b.lengthwise = r.halfLength >= r.halfWidth;
  b.half = b.lengthwise ? r.halfLength : r.halfWidth;
  const float side = b.lengthwise ? r.halfWidth : r.halfLength;
  const float lifeMargin = margin, restMargin = margin * 0.5f;
  // Clear when circles that cover the footprint keep every obstacle far enough away.
  b.pieces = std::max(1, static_cast<int>(std::ceil(b.half / std::max(side, 0.05f))));
  b.piece = b.half / static_cast<float>(b.pieces);
  const float radius = std::sqrt(side * side + b.piece * b.piece);
  // The bounds in whole centimetres as the grid keeps them: clear when the distance less the
  // slack exceeds the circle's radius and the margin measured on the sides' axes, blocked when
  // the distance rounded up and the slack reach no further than the disc and the margin.
  const auto clearAbove = [&](float m) { return static_cast<int>(std::floor((radius + sideAxisFactor * m + epsilon + slack) * 100.0f)); };
  const auto blockedUpTo = [&](float m) { return static_cast<int>(std::floor((m - epsilon + side - slack) * 100.0f)) - 1; };
  b.lifeClear = clearAbove(lifeMargin);
  b.restClear = clearAbove(restMargin);
  b.lifeBlocked = std::min(blockedUpTo(lifeMargin), far - 1);
  b.restBlocked = std::min(blockedUpTo(restMargin), far - 1);
  b.inner = std::max(b.half - side, 0.0f);
  return b;
}

ClearanceField::Verdict ClearanceField::judge(const Rect& r, float margin) const {
  if (spots_.empty()) return Verdict::Unsure;
  const Bounds& b = boundsFor(r, margin);
  const glm::vec2 axis = b.lengthwise ? r.along : leftOf(r.along);
  bool clear = true;
  for (int i = 0; i < b.pieces && clear; ++i) {
    const Spot* s = spotAt(r.centre + axis * (-b.half + b.piece * static_cast<float>(2 * i + 1)));
    // Outside the grid everything is at least `reach` away.
    clear = s ? s->life > b.lifeClear && s->rest > b.restClear : reach * 100.0f > static_cast<float>(std::max(b.lifeClear, b.restClear));
  }
  if (clear) return Verdict::Clear;

  // Blocked when a disc inside the footprint comes within the margin of an obstacle.
  for (float t : {-b.inner, 0.0f, b.inner}) {
    const Spot* s = spotAt(r.centre + axis * t);
    if (s && (s->life <= b.lifeBlocked || s->rest <= b.restBlocked)) return Verdict::Blocked;
  }
  return Verdict::Unsure;
}

}  // namespace autopilot
