// A horizontal slider: a value in a range, set by dragging; every change runs its bindings.
#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Binding.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {

class TypeRegistry;

class Slider : public Graphic, public PointerTarget {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  std::vector<Binding> onValueChanged;
  glm::vec4 trackColor{1.0f, 1.0f, 1.0f, 0.25f};
  glm::vec4 fillColor{1.0f, 0.55f, 0.1f, 1.0f};
  glm::vec4 knobColor{1.0f};

  float value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers). Code sets it quietly; a change the
  // player makes by dragging runs the bindings.
  void setValue(float v) { value_ = clamped(v); }
  void setValueByPlayer(float v);
  float normalizedValue() const;

  bool acceptsPointer() const override { return interactable; }
  void pointerDown(const PointerEvent& e) override { dragTo(e.position.x); }
  void pointerDrag(const PointerEvent& e) override { dragTo(e.position.x); }
  void paint(UiPaint& paint, const gfx::Rect& rect) override;

  static void describe(TypeRegistry& types);

 private:
  void dragTo(float x);
  float clamped(float v) const;
  float value_ = 0.0f;
};

}  // namespace engine
