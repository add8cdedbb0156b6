// Batched 2D drawing in drawable pixels (origin top-left): rounded rectangles with soft
// shadows, circles, rings and arcs, fill-amount shapes, text with outlines, clip rectangles.
// Depends on GraphicsContext, ShaderLibrary ("Canvas"), FontFace, GlyphAtlas.
// Draw between begin() and end(), after the 3D frame and its effects.
#pragma once

#include "engine/render/FontFace.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/GraphicsContext.hpp"
#include "engine/render/ShaderLibrary.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

// The part of `a` inside `b` (zero size when they do not meet).
inline Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

enum class Font { Book, Bold };  // DejaVu Sans Book and Bold
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };
struct TextAlign {
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
};

struct DropShadow {
  glm::vec2 offset{0.0f, 4.0f};
  float blur = 10.0f;  // pixels of soft edge
  glm::vec4 color{0.0f, 0.0f, 0.0f, 0.35f};
};

// How much of a shape shows: Horizontal grows from the left edge (reverse: from the right);
// Radial sweeps clockwise from startAngle (reverse: counter-clockwise). Angles in radians,
// 0 at twelve o'clock.
struct Fill {
  enum class Method { Horizontal, Radial } method = Method::Horizontal;
  float amount = 1.0f;  // 0..1
  bool reverse = false;
  float startAngle = 0.0f;
};

struct CanvasStats {
  int drawCalls = 0;
  int quads = 0;
};

class Canvas {
 public:
  // Fonts come from <contentDir>/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  Canvas(GraphicsContext& context, ShaderLibrary& shaders, const std::string& contentDir);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // False when the shader or a font failed; shapes still draw without fonts.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void begin();  // takes the drawable's current size
  void end();    // draws everything onto the screen
  const CanvasStats& stats() const { return stats_; }
  glm::vec2 size() const { return size_; }

  void drawRoundedRect(const Rect& rect, float cornerRadius, const glm::vec4& color,
                       const DropShadow* shadow = nullptr);
  void drawRoundedRectOutline(const Rect& rect, float cornerRadius, float thickness,
                              const glm::vec4& color);
  void drawCircle(const glm::vec2& centre, float radius, const glm::vec4& color);
  void drawRing(const glm::vec2& centre, float radius, float thickness, const glm::vec4& color);
  // An arc of a ring: from startAngle, sweep radians clockwise (negative: counter-clockwise).
  void drawArc(const glm::vec2& centre, float radius, float thickness, float startAngle,
               float sweep, const glm::vec4& color);
  // An image made of a shape, partly shown: a rounded rect (cornerRadius = half the short side
  // gives a circle or pill) cut by `fill`.
  void drawFilled(const Rect& rect, float cornerRadius, const glm::vec4& color, const Fill& fill);

  // UTF-8 text placed in `rect` by `align`; '\n' starts a new line. An outline of outlinePx
  // (up to about a fifth of the size) in outlineColor goes round every glyph.
  void drawText(Font font, float pixelSize, std::string_view text, const Rect& rect,
                TextAlign align, const glm::vec4& color, const glm::vec4& outlineColor = {},
                float outlinePx = 0.0f);
  // Width of the widest line, and height from the first line's ascent to the last's descent.
  glm::vec2 measureText(Font font, float pixelSize, std::string_view text) const;
  bool hasGlyph(Font font, char32_t codepoint) const;
  // Glyphs are baked on first use, about a millisecond each; a loading screen can bake the
  // ones a screen will need ahead of time.
  void prepareText(Font font, std::string_view text);
  int bakedGlyphs() const { return atlas_->bakedCount(); }
  const FontFace& face(Font font) const { return faces_[static_cast<int>(font)]; }

  // Clip rectangles nest: each is cut to the one below it.
  void pushClip(const Rect& rect);
  void popClip();

 private:
  struct Vertex {
    glm::vec2 pos;
    glm::vec2 local;
    std::uint8_t color[4];
    std::uint8_t color2[4];
    glm::vec4 shape;
    glm::vec4 params;
  };
  struct Quad {
    Rect area;           // pixels covered
    glm::vec2 local0{};  // local coordinates at the area's top-left and bottom-right
    glm::vec2 local1{};
    glm::vec4 color{};
    glm::vec4 color2{};
    glm::vec4 shape{};
    glm::vec4 params{};
  };
  void addQuad(const Quad& q);
  void addShape(const Rect& rect, float radius, float softness, float thickness, float kind,
                glm::vec2 mask, const glm::vec4& color);
  // q over `area`, in local coordinates about the centre of the shape's `rect`.
  void addPiece(Quad q, const Rect& area, const Rect& rect);
  void flush();
  void applyClip();

  GraphicsContext& context_;
  std::string error_;
  // One program per kind of quad, indexed by programFor(kind): shapes, glyphs, radial cuts and
  // the plain middles of large shapes.
  std::array<std::shared_ptr<Shader>, 4> programs_;
  std::array<FontFace, 2> faces_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::vector<Vertex> vertices_;
  std::vector<Rect> clips_;
  glm::vec2 size_{0.0f};
  CanvasStats stats_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine::gfx
