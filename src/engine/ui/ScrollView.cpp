/*
 * Keeps one normalised position and derives the content's place from it. Dragging and easing both
 * go through setHorizontalNormalizedPosition, which moves the content and runs the bindings. A
 * release or a cancel calls snap, which picks a page for update to ease towards.
 */
#include "engine/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

float ScrollView::scrollRange() const {
  auto* own = gameObject().getComponent<RectTransform>();
  RectTransform* inner = content.get();
  if (!own || !inner) return 0.0f;
  return std::max(0.0f, inner->rect().w - own->rect().w);
}

void ScrollView::setHorizontalNormalizedPosition(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == position_) return;
  position_ = value;
  placeContent();
  for (const auto& binding : std::vector(onValueChanged)) binding.invoke();
}

void ScrollView::placeContent() {
  auto* own = gameObject().getComponent<RectTransform>();
  RectTransform* inner = content.get();
  if (!own || !inner) return;
  // Position 0 lines up the left edges and 1 the right edges, as the content has then moved left
  // by the whole excess width.
  const float left = own->rect().x - position_ * scrollRange();
  inner->setScreenPosition({left + inner->rect().w * inner->pivot.x, inner->screenPosition().y});
}

void ScrollView::pointerDown(const PointerEvent&) {
  grabbed_ = position_;
  // A new press stops the easing, which would otherwise pull against the finger.
  easing_ = false;
}

void ScrollView::snap(float swipe) {
  const float range = scrollRange();
  if (pageCount < 2 || range <= 0.0f) return;
  const float steps = static_cast<float>(pageCount - 1);
  const float page = position_ * steps;
  // A sixth of a page is a swipe: content dragged left brings the next page in.
  const float swipeLength = range / steps / 6.0f;
  float to = std::round(page);
  // With 3 pages and a range of 1000, swipeLength is 83. A drag of -100 from the first page gives
  // page 0.2, which rounds to 0, but the swipe takes it up to 1. The 0.001 keeps rounding errors
  // on an exact page from skipping one.
  if (swipe < -swipeLength) to = std::ceil(page - 0.001f);
  if (swipe > swipeLength) to = std::floor(page + 0.001f);
  target_ = std::clamp(to, 0.0f, steps) / steps;
  easing_ = true;
}

void ScrollView::update() {
  if (!easing_) return;
  const float gap = target_ - position_;
  // About a fifth of a second to settle; the last step lands exactly on the page.
  const float step = gap * std::min(1.0f, runtime().time().deltaTime * 14.0f);
  // A frame longer than 1/14 second covers the whole gap, so a slow frame cannot overshoot.
  if (std::abs(gap) < 0.002f || std::abs(step) >= std::abs(gap)) {
    easing_ = false;
    setHorizontalNormalizedPosition(target_);
  } else {
    setHorizontalNormalizedPosition(position_ + step);
  }
}

void ScrollView::pointerDrag(const PointerEvent& e) {
  const float range = scrollRange();
  if (range <= 0.0f) return;
  // Measured from the press, not the last event, so the content tracks the finger: 100 units left
  // over a range of 1000 adds 0.1.
  setHorizontalNormalizedPosition(grabbed_ - (e.position.x - e.pressPosition.x) / range);
}

void ScrollView::describe(TypeRegistry& types) {
  types.add<ScrollView>("ScrollView")
      .field("content", &ScrollView::content)
      .field("onValueChanged", &ScrollView::onValueChanged)
      .field("pageCount", &ScrollView::pageCount)
      .custom("horizontalNormalizedPosition", [](ScrollView& s, float v, LoadContext&) {
        s.position_ = std::clamp(v, 0.0f, 1.0f);
      });
}

}  // namespace engine
