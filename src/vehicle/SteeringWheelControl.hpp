// The on-screen steering wheel: a finger turns it about its centre, let go it returns to the
// middle like a self-centring wheel, and it gives the car -1..1. Draws itself (rim, spokes, mark).
// Depends on the engine's UI (RectTransform, PointerTarget, UiPaint).
#pragma once
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class SteeringWheelControl : public engine::Graphic, public engine::PointerTarget {
 public:
  float maxAngle = 180.0f;      // degrees of wheel turn either way for full lock
  float returnSpeed = 320.0f;   // degrees per second back to the middle once let go
  glm::vec4 rimColor{0.12f, 0.13f, 0.15f, 0.92f};
  glm::vec4 edgeColor{1.0f, 1.0f, 1.0f, 0.55f};
  glm::vec4 markColor{1.0f, 0.55f, 0.1f, 1.0f};

  void update() override;
  void onDisable() override;

  // Degrees, positive clockwise (to the right); -1..1 of full lock.
  float angle() const { return angle_; }
  // What the wheel shows: a finger's turn, else the keyboard's or controller's steering.
  float shownAngle() const;
  float value() const;
  bool held() const { return finger_ || scriptHeld_; }
  // Turns the wheel to `degrees` and keeps it there, as a finger would, until released.
  void holdAt(float degrees);
  void release();

  void pointerDown(const engine::PointerEvent& e) override;
  void pointerDrag(const engine::PointerEvent& e) override;
  void pointerUp(const engine::PointerEvent&, bool) override { finger_ = false; }
  void pointerCancel() override { finger_ = false; }
  void paint(engine::UiPaint& paint, const engine::gfx::Rect& rect) override;

  static void describe(engine::TypeRegistry& types);

 private:
  // The finger's bearing from the wheel's centre: 0 at twelve o'clock, clockwise positive.
  float bearing(glm::vec2 position) const;
  float angle_ = 0.0f;
  float keyAngle_ = 0.0f;  // shown only: keyboard and controller steering turn the drawn wheel
  float grabBearing_ = 0.0f;
  bool finger_ = false;
  bool scriptHeld_ = false;
};

}  // namespace vehicle
