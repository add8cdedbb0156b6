// Separating axes of two rectangles. Depends on glm.
#include "autopilot/Geometry.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace autopilot {
namespace {

// Half the extent of `r` projected on the unit axis `a`.
float reach(const Rect& r, const glm::vec2& a) {
  return r.halfLength * std::abs(glm::dot(r.along, a)) + r.halfWidth * std::abs(glm::dot(leftOf(r.along), a));
}

}  // namespace

bool Rect::overlaps(const Rect& o, float margin) const {
  const glm::vec2 d = o.centre - centre;
  // Far apart for their enclosing circles: the common answer, and cheap.
  const float reachBoth = std::sqrt(halfLength * halfLength + halfWidth * halfWidth) +
                          std::sqrt(o.halfLength * o.halfLength + o.halfWidth * o.halfWidth) + margin;
  if (glm::dot(d, d) > reachBoth * reachBoth) return false;
  const glm::vec2 axes[4] = {along, leftOf(along), o.along, leftOf(o.along)};
  for (const glm::vec2& a : axes) {
    if (std::abs(glm::dot(d, a)) > reach(*this, a) + reach(o, a) + margin) return false;
  }
  return true;
}

float Rect::distance(const glm::vec2& p) const {
  const glm::vec2 d = p - centre;
  const float u = std::max(std::abs(glm::dot(d, along)) - halfLength, 0.0f);
  const float v = std::max(std::abs(glm::dot(d, leftOf(along))) - halfWidth, 0.0f);
  return std::sqrt(u * u + v * v);
}

glm::vec2 Rect::low() const {
  const glm::vec2 e(reach(*this, {1.0f, 0.0f}), reach(*this, {0.0f, 1.0f}));
  return centre - e;
}

glm::vec2 Rect::high() const {
  const glm::vec2 e(reach(*this, {1.0f, 0.0f}), reach(*this, {0.0f, 1.0f}));
  return centre + e;
}

}  // namespace autopilot
