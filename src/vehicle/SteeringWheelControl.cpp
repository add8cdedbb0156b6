// The on-screen steering wheel. Depends on the engine's UI and runtime time.
#include "vehicle/SteeringWheelControl.hpp"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiPaint.hpp"
#include "vehicle/DriveInput.hpp"

namespace vehicle {

// Keeps one wheel angle in degrees, which dragging or holdAt sets, update winds back to zero and
// value turns into -1..1 for the car. A drag adds the change in bearing since the last pointer
// event, so pointerDown has to come first to record where the finger took hold. While a finger or
// a scripted hold is on, update leaves the angle alone. A maxAngle of zero or less gives no
// steering instead of a division by zero.
float SteeringWheelControl::value() const { return maxAngle > 0.0f ? std::clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f; }

void SteeringWheelControl::update() {
  const float step = returnSpeed * runtime().time().deltaTime;
  // Turned as fast as it comes back, so the drawn wheel keeps up with a tapped key.
  const float keys = deviceInput(false).steer * maxAngle;
  keyAngle_ = keyAngle_ < keys ? std::min(keys, keyAngle_ + step) : std::max(keys, keyAngle_ - step);
  if (held()) return;
  angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
}

float SteeringWheelControl::shownAngle() const {
  return held() || std::fabs(angle_) >= std::fabs(keyAngle_) ? angle_ : keyAngle_;
}

void SteeringWheelControl::onDisable() {
  finger_ = scriptHeld_ = false;
  angle_ = keyAngle_ = 0.0f;  // a hidden wheel steers nothing
}

void SteeringWheelControl::holdAt(float degrees) {
  angle_ = std::clamp(degrees, -maxAngle, maxAngle);
  scriptHeld_ = true;
}

void SteeringWheelControl::release() { scriptHeld_ = false; }

float SteeringWheelControl::bearing(glm::vec2 position) const {
  auto* placed = gameObject().getComponent<engine::RectTransform>();
  if (!placed) return 0.0f;
  const engine::gfx::Rect& r = placed->rect();
  const glm::vec2 offset = position - glm::vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  // Screen y runs down, hence the minus: a point straight above the centre gives 0, one to the
  // right 90, one to the left -90.
  return glm::degrees(std::atan2(offset.x, -offset.y));
}

void SteeringWheelControl::pointerDown(const engine::PointerEvent& e) {
  finger_ = true;
  grabBearing_ = bearing(e.position);
}

void SteeringWheelControl::pointerDrag(const engine::PointerEvent& e) {
  const float now = bearing(e.position);
  float turn = now - grabBearing_;
  // From 170 to -170 the raw difference is -340. Rounding -340 / 360 gives -1, so 360 is added and
  // the turn is the true 20 degrees.
  turn -= 360.0f * std::round(turn / 360.0f);  // across six o'clock the bearing wraps
  grabBearing_ = now;
  angle_ = std::clamp(angle_ + turn, -maxAngle, maxAngle);
}

void SteeringWheelControl::paint(engine::UiPaint& paint, const engine::gfx::Rect& rect) {
  const glm::vec2 centre(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
  const float radius = std::min(rect.w, rect.h) * 0.5f;
  const float rim = radius * 0.16f;
  const glm::vec4 rimTint = rimColor * paint.tint;
  auto at = [&](float degrees, float distance) {
    const float a = glm::radians(degrees + shownAngle());
    return centre + distance * glm::vec2(std::sin(a), -std::cos(a));
  };
  // A light band a little wider than the rim, under it: light edges keep the dark rim readable
  // on dark (night) ground, for one more shape.
  paint.canvas.drawRing(paint.px(centre), paint.px(radius - rim * 0.5f), paint.px(rim + 5.0f), edgeColor * paint.tint);
  paint.canvas.drawRing(paint.px(centre), paint.px(radius - rim * 0.5f), paint.px(rim), rimTint);
  // Spokes to three, nine and six o'clock, drawn as rows of discs so they turn with the wheel.
  for (float spoke : {90.0f, 270.0f, 180.0f}) {
    for (float d = radius * 0.2f; d < radius - rim; d += rim * 0.45f) {
      paint.canvas.drawCircle(paint.px(at(spoke, d)), paint.px(rim * 0.38f), rimTint);
    }
  }
  paint.canvas.drawCircle(paint.px(centre), paint.px(radius * 0.24f), rimTint);
  paint.canvas.drawArc(paint.px(centre), paint.px(radius - rim * 0.5f), paint.px(rim), glm::radians(shownAngle() - 12.0f),
                       glm::radians(24.0f), markColor * paint.tint);
}

void SteeringWheelControl::describe(engine::TypeRegistry& types) {
  types.add<SteeringWheelControl>("SteeringWheelControl")
      .field("maxAngle", &SteeringWheelControl::maxAngle)
      .field("returnSpeed", &SteeringWheelControl::returnSpeed)
      .field("rimColor", &SteeringWheelControl::rimColor)
      .field("edgeColor", &SteeringWheelControl::edgeColor)
      .field("markColor", &SteeringWheelControl::markColor)
      .field("raycastTarget", &SteeringWheelControl::raycastTarget);
}

}  // namespace vehicle
