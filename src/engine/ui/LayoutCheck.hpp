// The layout check of a screen as it is now: every visible control, text and image of the
// UI's canvases, in draw order, checked for overlapping another where the scene does not say
// it may, for leaving the screen or its 24-unit safe margin, and (texts) for running out of
// their own box. What a scene allows: a child overlaps its parents; a backdrop carries what
// lies wholly inside it and is drawn after it; a shade puts everything drawn before it out of
// play; `mayOverlap` names the rest (RectTransform.hpp).
#pragma once
#include <string>
#include <vector>

namespace engine {

namespace gfx {
class Canvas;
}
class UiSystem;

struct LayoutCheck {
  static constexpr float safeMargin = 24.0f;  // reference units kept clear of the edges (notches)
  static constexpr float tolerance = 1.0f;    // reference units: a shared hairline is no overlap

  // One line a fault, naming the objects by path; empty when the screen is clean. Texts are
  // measured with `fonts` (the drawing canvas); without it (a test of layout alone) their boxes
  // stand for them.
  static std::vector<std::string> faults(UiSystem& ui, const gfx::Canvas* fonts);
};

}  // namespace engine
