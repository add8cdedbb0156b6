// A line or block of text in DejaVu Sans, aligned in its rectangle, with an optional outline.
#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.hpp"

namespace engine {

class TypeRegistry;

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 32.0f;
  bool bold = true;
  glm::vec4 color{1.0f};
  gfx::TextAlign align{gfx::HAlign::Centre, gfx::VAlign::Middle};
  float outline = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
  bool wrap = false;  // lines longer than the box break at spaces

  // The text as drawn in a box `boxWidth` reference units wide: with `wrap`, broken into lines
  // that fit it (a single word wider than the box keeps its own line).
  std::string shownText(const gfx::Canvas& fonts, float boxWidth) const;

  void paint(UiPaint& paint, const gfx::Rect& rect) override;
  static void describe(TypeRegistry& types);
};

}  // namespace engine
