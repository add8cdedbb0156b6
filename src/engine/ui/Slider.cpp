/*
 * Maps a finger's x to a value and the value back to a knob position. Both ways leave half the
 * control's height free at each end, so the knob stays inside the rectangle and its centre follows
 * the finger, apart from clamping and rounding. A press jumps straight to its point, as it shares
 * dragTo with dragging.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiPaint.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

float Slider::clamped(float v) const {
  // std::clamp needs its bounds in order, and minValue may be the larger one for a reversed
  // slider.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueByPlayer(float v) {
  v = clamped(v);
  // With whole numbers, a drag from 3.1 to 3.3 stays at 3 and runs no bindings.
  if (v == value_) return;
  value_ = v;
  for (const auto& binding : std::vector(onValueChanged)) binding.invoke();
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A reversed range works: 7.5 between 10 and 0 gives 0.25.
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::dragTo(float x) {
  auto* placed = gameObject().getComponent<RectTransform>();
  if (!placed) return;
  const gfx::Rect& rect_ = placed->rect();
  const float knob = rect_.h * 0.5f;
  // At least 1, so a control no wider than it is high does not divide by zero or less.
  const float usable = std::max(1.0f, rect_.w - 2.0f * knob);
  // For a control at x 0, 200 wide and 20 high, knob is 10 and usable 180, so x = 55 gives 0.25.
  const float t = std::clamp((x - rect_.x - knob) / usable, 0.0f, 1.0f);
  setValueByPlayer(minValue + t * (maxValue - minValue));
}

void Slider::paint(UiPaint& paint, const gfx::Rect& rect) {
  const float knob = rect.h * 0.5f;
  const float trackH = rect.h * 0.3f;
  const gfx::Rect track{rect.x + knob, rect.y + (rect.h - trackH) * 0.5f, rect.w - 2 * knob, trackH};
  // Only alpha is halved when not interactable; the hues stay.
  const glm::vec4 dim = paint.tint * glm::vec4(1, 1, 1, interactable ? 1.0f : 0.5f);
  paint.canvas.drawRoundedRect(paint.px(track), paint.px(trackH * 0.5f), trackColor * dim);
  gfx::Rect filled = track;
  filled.w = track.w * normalizedValue();
  if (filled.w > 0.5f) {
    paint.canvas.drawRoundedRect(paint.px(filled), paint.px(trackH * 0.5f), fillColor * dim);
  }
  // The knob is centred on the end of the fill, even when the fill is too short to be drawn.
  const glm::vec2 centre(track.x + filled.w, rect.y + rect.h * 0.5f);
  gfx::DropShadow shadow;
  shadow.offset *= paint.scale;
  shadow.blur *= paint.scale;
  const gfx::Rect knobRect{centre.x - knob, centre.y - knob, 2 * knob, 2 * knob};
  paint.canvas.drawRoundedRect(paint.px(knobRect), paint.px(knob), knobColor * dim, &shadow);
}

void Slider::describe(TypeRegistry& types) {
  types.add<Slider>("Slider")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("trackColor", &Slider::trackColor)
      .field("fillColor", &Slider::fillColor)
      .field("knobColor", &Slider::knobColor)
      .custom("value", [](Slider& s, float v, LoadContext&) {
        s.value_ = v;  // as the scene has it: no bindings run while loading
      });
}

}  // namespace engine
