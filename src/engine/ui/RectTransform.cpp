/*
 * Turns anchors, pivot, offset and size into a rectangle within the parent's, and keeps it for the
 * other methods to read. They answer from the last layout, so a change to a field or to the parent
 * shows only after layout has run again.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "engine/data/LoadContext.hpp"

namespace engine {

gfx::Rect RectTransform::layout(const gfx::Rect& parent) {
  const glm::vec2 origin(parent.x, parent.y), span(parent.w, parent.h);
  const glm::vec2 lo = origin + anchorMin * span;
  const glm::vec2 hi = origin + anchorMax * span;
  // With equal anchors the span is zero and `size` is the whole extent. With anchors 0 and 1, a
  // size of -20 in a parent 400 wide gives 380.
  const glm::vec2 extent = (hi - lo) + size;
  const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + position;
  const glm::vec2 topLeft = pivotPoint - extent * pivot;
  rect_ = {topLeft.x, topLeft.y, extent.x, extent.y};
  return rect_;
}

bool RectTransform::contains(glm::vec2 p) const {
  return p.x >= rect_.x && p.y >= rect_.y && p.x <= rect_.x + rect_.w && p.y <= rect_.y + rect_.h;
}

glm::vec2 RectTransform::screenPosition() const {
  return glm::vec2(rect_.x, rect_.y) + glm::vec2(rect_.w, rect_.h) * pivot;
}

void RectTransform::setScreenPosition(glm::vec2 point) {
  const glm::vec2 shift = point - screenPosition();
  // The offset and the kept rectangle move together, so the new place holds at once and survives
  // the next layout.
  position += shift;
  rect_.x += shift.x;
  rect_.y += shift.y;
}

void RectTransform::describe(TypeRegistry& types) {
  types.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .custom("anchor",
              [](RectTransform& r, const glm::vec2& both, LoadContext&) { r.anchorMin = r.anchorMax = both; })
      .field("pivot", &RectTransform::pivot)
      .field("position", &RectTransform::position)
      .field("size", &RectTransform::size)
      .field("mayOverlap", &RectTransform::mayOverlap)
      .choice("layer", &RectTransform::layer,
              {{"item", Layer::Item}, {"backdrop", Layer::Backdrop}, {"shade", Layer::Shade}});
}

}  // namespace engine
