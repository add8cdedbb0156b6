// Sprites are drawn, not painted: a shape (rounded box, circle, ring) with a base colour, an
// optional soft shadow and an optional glyph on top, named in "<content>/sprites.json".
#pragma once
#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Canvas.hpp"

namespace engine {

struct UiPaint;

struct Sprite {
  enum class Shape { None, Rounded, Circle, Ring };
  Shape shape = Shape::Rounded;
  float radius = 16.0f;  // corner radius in reference units; ring thickness for rings
  glm::vec4 color{1.0f};
  bool shadow = false;
  std::string glyph;  // UTF-8 text drawn centred on the shape
  gfx::Font glyphFont = gfx::Font::Bold;
  float glyphScale = 0.55f;  // of the shape's short side
  glm::vec4 glyphColor{1.0f};
  float outline = 0.0f;  // border in reference units
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class SpriteLibrary {
 public:
  // Throws LoadError naming the file and sprite for a bad entry.
  void load(const std::string& path);
  const Sprite* find(const std::string& name) const;
  // Draws `sprite` tinted by `tint` into `rect` (reference units), cut by `fill` when given.
  static void draw(UiPaint& paint, const Sprite& sprite, const gfx::Rect& rect, const glm::vec4& tint,
                   const gfx::Fill* fill = nullptr);

 private:
  std::map<std::string, Sprite> sprites_;
};

}  // namespace engine
