// What a control does with a finger (or the mouse) that pressed it, dragged and let go.
// Positions are in the UI's reference units (1280×720 space, origin top-left).
#pragma once
#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
  long long finger = 0;  // touch finger id; the mouse is its own finger
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual bool acceptsPointer() const { return true; }
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  // `inside`: the finger was lifted over the control.
  virtual void pointerUp(const PointerEvent&, bool inside) {}
  // The press ended without a release: focus lost, or a scroll view took the drag over.
  virtual void pointerCancel() {}
};

}  // namespace engine
