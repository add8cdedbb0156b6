// A UI element that draws itself in its rectangle; a raycast target also stops taps.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/render/Canvas.hpp"

namespace engine {

struct UiPaint;

class Graphic : public Component {
 public:
  bool raycastTarget = true;
  virtual void paint(UiPaint& paint, const gfx::Rect& rect) = 0;
};

}  // namespace engine
