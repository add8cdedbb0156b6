// Where a UI object sits inside its parent's rectangle: anchors (fractions of the parent,
// origin top-left), a pivot, an offset and a size, in reference units.
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/render/Canvas.hpp"

namespace engine {

class TypeRegistry;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};  // pivot offset from its anchor point
  glm::vec2 size{100.0f};    // added to the anchors' span

  // What the layout check (LayoutCheck.hpp) lets this rectangle overlap, besides its own
  // parents and children. A backdrop (a card, a bar, a screen's picture) carries what is drawn
  // after it and lies wholly inside it; a shade is a modal panel's dimming of everything drawn
  // before it, which is then out of play. `mayOverlap` names objects (by name or path) it may
  // overlap anyway: a badge on a tile's corner.
  enum class Layer { Item, Backdrop, Shade };
  Layer layer = Layer::Item;
  std::vector<std::string> mayOverlap;

  // Lays this rectangle out inside `parent`; the result is kept for hit tests and drawing.
  gfx::Rect layout(const gfx::Rect& parent);
  const gfx::Rect& rect() const { return rect_; }
  bool contains(glm::vec2 point) const;
  // The pivot point in reference units as of the last layout, and a move that puts it there.
  glm::vec2 screenPosition() const;
  void setScreenPosition(glm::vec2 point);

  static void describe(TypeRegistry& types);

 private:
  gfx::Rect rect_;
};

}  // namespace engine
