// Drawing in the UI's reference units: the 2D canvas plus the scale and offset to pixels.
#pragma once
#include "engine/render/Canvas.hpp"

namespace engine {

class SpriteLibrary;

struct UiPaint {
  gfx::Canvas& canvas;
  const SpriteLibrary& sprites;
  float scale = 1.0f;
  glm::vec2 offset{0.0f};  // extra shift in reference units (a pressed button sinks)
  glm::vec4 tint{1.0f};    // pressed buttons darken, disabled ones grey out

  gfx::Rect px(const gfx::Rect& r) const {
    return {(r.x + offset.x) * scale, (r.y + offset.y) * scale, r.w * scale, r.h * scale};
  }
  glm::vec2 px(glm::vec2 p) const { return (p + offset) * scale; }
  float px(float length) const { return length * scale; }
};

}  // namespace engine
