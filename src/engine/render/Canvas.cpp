// The 2D batch: shapes as signed-distance quads and glyphs from the atlas, drawn in one pass
// per clip rectangle with premultiplied alpha.
// Depends on GlFunctions, GlyphAtlas, FontFace and the "Canvas" shader.
#include "engine/render/Canvas.hpp"

#include "engine/render/GlFunctions.hpp"
#include "engine/render/Utf8.hpp"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gfx {

using namespace gl;

namespace {

// Four vertices a quad make 65536, so the highest index is 65535, the largest a 16-bit index can
// hold.
constexpr std::size_t kMaxQuads = 16384;  // 16-bit indices
// The kind rides in params.x of every vertex; flush() reads it back from there to choose the
// program.
constexpr float kKindShape = 0.0f, kKindText = 1.0f, kKindHorizontal = 2.0f, kKindRadial = 3.0f, kKindPlain = 4.0f;
// A filled shape with at least this many pixels inside its rim has them drawn plain; below that
// the extra draw calls (about 40 µs each here) cost more than the pixels save.
constexpr float kPlainMiddleArea = 128.0f * 128.0f;

// The result indexes programs_, so it must follow the order of the defines in the constructor.
// Plain shapes and horizontal fills share program 0 and can go out in one draw call.
std::size_t programFor(float kind) {
  return kind == kKindText ? 1 : kind == kKindRadial ? 2 : kind == kKindPlain ? 3 : 0;
}

void toBytes(const glm::vec4& c, std::uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5, then 128.
    out[i] = static_cast<std::uint8_t>(glm::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
}

// Calls emit(glyphIndex, penX) for each glyph of one line and returns the line's advance.
template <class Emit>
float walkLine(const FontFace& face, float px, std::string_view line, Emit&& emit) {
  float x = 0.0f;
  int previous = -1;
  // The loop has no step of its own: nextCodepoint moves `at` past what it read.
  for (std::size_t at = 0; at < line.size();) {
    const int glyph = face.glyphIndex(nextCodepoint(line, at));
    // Kerning goes in before emit, so the glyph is placed with it; -1 marks that the line's first
    // glyph has no left neighbour.
    if (previous >= 0) x += face.kerning(previous, glyph, px);
    emit(glyph, x);
    x += face.advance(glyph, px);
    previous = glyph;
  }
  return x;
}

// Calls perLine(line, index) for each '\n'-separated line.
template <class PerLine>
void forEachLine(std::string_view text, PerLine&& perLine) {
  int index = 0;
  // Runs at least once: empty text is one empty line, and "a\n" is two, "a" and an empty one.
  for (std::size_t start = 0;; ++index) {
    const std::size_t end = text.find('\n', start);
    perLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), index);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

Canvas::Canvas(GraphicsContext& context, ShaderLibrary& shaders, const std::string& contentDir)
    : context_(context) {
  std::string error;
  const std::vector<std::string> defines[] = {{}, {"GLYPHS"}, {"RADIAL"}, {"PLAIN"}};
  for (std::size_t i = 0; i < programs_.size(); ++i) {
    programs_[i] = shaders.findDeferred("Canvas", &error, defines[i]);
    // Keeps the first shader error only, while font errors below are joined on with "; ".
    if (!programs_[i] && error_.empty()) error_ = error;
  }
  const char* files[] = {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"};
  for (int i = 0; i < 2; ++i) {
    if (!faces_[i].load(contentDir + files[i], error)) error_ += (error_.empty() ? "" : "; ") + error;
  }
  atlas_ = std::make_unique<GlyphAtlas>();

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  // The index pattern never changes, so it is uploaded once for the largest batch. Quad 1 gets
  // 4,5,6 and 4,6,7.
  std::vector<std::uint16_t> indices(kMaxQuads * 6);
  for (std::size_t q = 0; q < kMaxQuads; ++q) {
    const auto v = static_cast<std::uint16_t>(q * 4);
    const std::uint16_t quad[6] = {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                                   v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // The vertex array records this binding, so it must be made while vao_ is bound; flush() then
  // needs only to bind vao_ to have its indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  // Each attribute pointer captures the buffer bound here. flush() refills the same buffer, so the
  // pointers stay valid.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attrib = [&](unsigned location, int count, GLenum type, bool normalise, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, normalise ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, GL_FLOAT, false, offsetof(Vertex, pos));
  attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, local));
  // Normalised bytes reach the shader as 0..1 floats, which undoes toBytes().
  attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
  attrib(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color2));
  attrib(4, 4, GL_FLOAT, false, offsetof(Vertex, shape));
  attrib(5, 4, GL_FLOAT, false, offsetof(Vertex, params));
  glBindVertexArray(0);
  vertices_.reserve(4096);
}

// The GL context must still be current here.
Canvas::~Canvas() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Drops whatever an unfinished frame left behind. The size taken here serves the whole frame, as
// the outermost clip and as the shader's view size.
void Canvas::begin() {
  size_ = {static_cast<float>(context_.width()), static_cast<float>(context_.height())};
  vertices_.clear();
  clips_.clear();
  stats_ = {};
}

void Canvas::end() {
  // Draws before the clips are cleared, so the last batch still gets the clip it was added under.
  flush();
  clips_.clear();
  glDisable(GL_SCISSOR_TEST);
}

void Canvas::addQuad(const Quad& q) {
  // Zero-sized strips from addShape() end here.
  if (q.area.w <= 0.0f || q.area.h <= 0.0f) return;
  // A full batch is drawn and a new one started, which keeps the drawing order and the indices
  // within 16 bits.
  if (vertices_.size() >= kMaxQuads * 4) flush();
  Vertex v{};
  toBytes(q.color, v.color);
  toBytes(q.color2, v.color2);
  v.shape = q.shape;
  v.params = q.params;
  // Top-left, top-right, bottom-right, bottom-left: the order the index pattern expects.
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const glm::vec2& c : corners) {
    v.pos = {q.area.x + c.x * q.area.w, q.area.y + c.y * q.area.h};
    // Mixes each axis by itself, so the top-right corner takes local1.x and local0.y.
    v.local = glm::mix(q.local0, q.local1, c);
    vertices_.push_back(v);
  }
  ++stats_.quads;
}

void Canvas::addPiece(Quad q, const Rect& area, const Rect& rect) {
  // Local coordinates are measured from the whole shape's centre, not the piece's, so neighbouring
  // pieces continue one edge distance without a seam. For a rect at x = 10, 100 wide, the centre
  // is 60 and a piece starting at 20 begins at -40.
  const glm::vec2 centre(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
  q.area = area;
  q.local0 = glm::vec2(area.x, area.y) - centre;
  q.local1 = glm::vec2(area.x + area.w, area.y + area.h) - centre;
  addQuad(q);
}

void Canvas::addShape(const Rect& rect, float radius, float softness, float thickness, float kind,
                      glm::vec2 mask, const glm::vec4& color) {
  if (rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f) return;
  const glm::vec2 half(rect.w * 0.5f, rect.h * 0.5f);
  // At least one pixel of soft edge, which smooths the rim of shapes drawn without blur.
  const float soft = std::max(softness, 1.0f);
  const float grow = soft * 0.5f + 1.0f;  // room for the soft edge
  // Limited to half the short side: a 40 x 20 rect asked for radius 50 gets 10 and becomes a pill.
  const float corner = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Quad q;
  q.color = color;
  q.shape = {half, corner, soft};
  // What `mask` holds depends on the kind: amount and direction for a horizontal fill, start angle
  // and sweep for a radial one.
  q.params = {kind, std::max(thickness, 0.0f), mask};
  const Rect outer{rect.x - grow, rect.y - grow, rect.w + 2.0f * grow, rect.h + 2.0f * grow};
  // Past the corner radius and half the soft edge a filled shape is its plain colour: a panel or
  // the screen's shade works out its edge distance along the rim only, the software rasteriser's
  // dearest part of a dialog.
  const float inset = corner + soft * 0.5f;
  const Rect middle{rect.x + inset, rect.y + inset, rect.w - 2.0f * inset, rect.h - 2.0f * inset};
  // A 200 x 200 panel with radius 10 has an inset of 10.5 and a middle of 179 x 179 = 32041
  // pixels, above the 16384 limit, so it is split. At 130 x 130 the middle is 109 x 109 = 11881
  // and one quad does.
  if (kind != kKindShape || thickness > 0.0f || middle.w <= 0.0f || middle.h <= 0.0f ||
      middle.w * middle.h < kPlainMiddleArea) {
    addPiece(q, outer, rect);
    return;
  }
  const float middleRight = middle.x + middle.w, middleBottom = middle.y + middle.h;
  // Top and bottom strips take the full width, the side strips only the middle's height. The five
  // pieces must not overlap, or a translucent colour would be blended twice there.
  addPiece(q, {outer.x, outer.y, outer.w, middle.y - outer.y}, rect);
  addPiece(q, {outer.x, middleBottom, outer.w, outer.y + outer.h - middleBottom}, rect);
  addPiece(q, {outer.x, middle.y, middle.x - outer.x, middle.h}, rect);
  addPiece(q, {middleRight, middle.y, outer.x + outer.w - middleRight, middle.h}, rect);
  q.params.x = kKindPlain;
  addPiece(q, middle, rect);
}

void Canvas::drawRoundedRect(const Rect& rect, float cornerRadius, const glm::vec4& color,
                             const DropShadow* shadow) {
  // The shadow goes in first so that the shape is blended over it; its blur becomes the soft edge.
  if (shadow) {
    const Rect r{rect.x + shadow->offset.x, rect.y + shadow->offset.y, rect.w, rect.h};
    addShape(r, cornerRadius, shadow->blur, 0.0f, kKindShape, {}, shadow->color);
  }
  addShape(rect, cornerRadius, 1.0f, 0.0f, kKindShape, {}, color);
}

void Canvas::drawRoundedRectOutline(const Rect& rect, float cornerRadius, float thickness,
                                    const glm::vec4& color) {
  // addShape() takes thickness 0 as filled, so an outline without thickness has to be stopped
  // here.
  if (thickness > 0.0f) addShape(rect, cornerRadius, 1.0f, thickness, kKindShape, {}, color);
}

void Canvas::drawCircle(const glm::vec2& c, float radius, const glm::vec4& color) {
  addShape({c.x - radius, c.y - radius, 2 * radius, 2 * radius}, radius, 1.0f, 0.0f, kKindShape, {}, color);
}

void Canvas::drawRing(const glm::vec2& c, float radius, float thickness, const glm::vec4& color) {
  if (thickness > 0.0f) {
    addShape({c.x - radius, c.y - radius, 2 * radius, 2 * radius}, radius, 1.0f, thickness, kKindShape, {}, color);
  }
}

void Canvas::drawArc(const glm::vec2& c, float radius, float thickness, float startAngle, float sweep,
                     const glm::vec4& color) {
  if (thickness <= 0.0f || sweep == 0.0f || !std::isfinite(sweep) || !std::isfinite(startAngle)) return;
  const float full = glm::two_pi<float>();
  // A negative sweep becomes the same arc walked clockwise: start 90 degrees, sweep -90 turns into
  // start 0, sweep 90.
  if (sweep < 0.0f) {
    startAngle += sweep;
    sweep = -sweep;
  }
  addShape({c.x - radius, c.y - radius, 2 * radius, 2 * radius}, radius, 1.0f, thickness, kKindRadial,
           {std::fmod(startAngle, full), std::min(sweep, full)}, color);
}

void Canvas::drawFilled(const Rect& rect, float cornerRadius, const glm::vec4& color, const Fill& fill) {
  // An amount that is not finite counts as 0 and draws nothing.
  const float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
  if (amount <= 0.0f) return;
  if (fill.method == Fill::Method::Horizontal) {
    addShape(rect, cornerRadius, 1.0f, 0.0f, kKindHorizontal, {amount, fill.reverse ? -1.0f : 1.0f}, color);
    return;
  }
  const float full = glm::two_pi<float>();
  const float sweep = amount * full;
  const float start = std::isfinite(fill.startAngle) ? fill.startAngle : 0.0f;
  // Reversed, the cut ends at the start angle instead of beginning there: amount 0.25 from 0
  // covers the quarter turn just before twelve o'clock. fmod keeps the sign, so the start passed
  // on may be negative.
  addShape(rect, cornerRadius, 1.0f, 0.0f, kKindRadial,
           {std::fmod(fill.reverse ? start - sweep : start, full), sweep}, color);
}

glm::vec2 Canvas::measureText(Font font, float pixelSize, std::string_view text) const {
  const FontFace& f = face(font);
  if (!f.loaded() || pixelSize <= 0.0f) return {0.0f, 0.0f};
  float width = 0.0f;
  int lines = 0;
  forEachLine(text, [&](std::string_view line, int) {
    width = std::max(width, walkLine(f, pixelSize, line, [](int, float) {}));
    ++lines;
  });
  // Only the gaps between lines count a full line height, so one line is ascent minus descent.
  // Empty text has no width but is still one line high.
  const float height = static_cast<float>(lines - 1) * f.lineHeight(pixelSize) + f.ascent(pixelSize) -
                       f.descent(pixelSize);
  return {width, height};
}

// Takes no pixel size, since drawText() scales glyphs baked at the single size kBakeSize.
void Canvas::prepareText(Font font, std::string_view text) {
  const FontFace& f = face(font);
  std::vector<int> glyphs;
  for (std::size_t at = 0; at < text.size();) glyphs.push_back(f.glyphIndex(nextCodepoint(text, at)));
  atlas_->prefetch(f, static_cast<int>(font), glyphs);
}

// Index 0 is the font's missing-glyph entry; a face that did not load also gives 0.
bool Canvas::hasGlyph(Font font, char32_t codepoint) const { return face(font).glyphIndex(codepoint) != 0; }

void Canvas::drawText(Font font, float pixelSize, std::string_view text, const Rect& rect, TextAlign align,
                      const glm::vec4& color, const glm::vec4& outlineColor, float outlinePx) {
  const FontFace& f = face(font);
  // Written as !(pixelSize > 0) so that NaN is refused too.
  if (!f.loaded() || !(pixelSize > 0.0f) || pixelSize > 1000.0f || text.empty()) return;
  const glm::vec2 block = measureText(font, pixelSize, text);
  float top = rect.y;
  // A block taller than the rect gives a negative offset and sticks out equally above and below.
  if (align.v == VAlign::Middle) top += (rect.h - block.y) * 0.5f;
  if (align.v == VAlign::Bottom) top += rect.h - block.y;
  const float scale = pixelSize / GlyphAtlas::kBakeSize;
  // The stored distance reaches kPadding bake pixels out; an outline cannot go further.
  const float outline = std::clamp(outlinePx, 0.0f, GlyphAtlas::kPadding * scale * 0.8f);
  const int faceId = static_cast<int>(font);

  Quad q;
  q.color = color;
  q.color2 = outline > 0.0f ? outlineColor : glm::vec4(0.0f);
  // For text, `shape` carries other numbers than for shapes: the factor from a 0..1 atlas value to
  // screen pixels of distance, the outline width, and byte level 128 as a 0..1 value.
  q.shape = {255.0f / GlyphAtlas::kValuePerPixel * scale, outline, 128.0f / 255.0f, 0.0f};
  q.params = {kKindText, 0.0f, 0.0f, 0.0f};
  forEachLine(text, [&](std::string_view line, int index) {
    // The line is walked once for its width, since centring and right alignment need it before the
    // first glyph is placed.
    const float width = walkLine(f, pixelSize, line, [](int, float) {});
    float x = rect.x;
    if (align.h == HAlign::Centre) x += (rect.w - width) * 0.5f;
    if (align.h == HAlign::Right) x += rect.w - width;
    // Rounded to a whole pixel, once for the line, so all its glyphs share one baseline.
    const float baseline = std::round(top + f.ascent(pixelSize) + static_cast<float>(index) * f.lineHeight(pixelSize));
    walkLine(f, pixelSize, line, [&](int glyph, float penX) {
      const AtlasGlyph* g = atlas_->glyph(f, faceId, glyph);
      // Glyphs with nothing to draw are skipped here; walkLine() still advances the pen past them.
      if (!g || g->size.x <= 0.0f) return;
      q.area = {x + penX + g->offset.x * scale, baseline + g->offset.y * scale, g->size.x * scale,
                g->size.y * scale};
      q.local0 = g->uv0;
      q.local1 = g->uv1;
      addQuad(q);
    });
  });
}

void Canvas::pushClip(const Rect& rect) {
  // Quads already batched belong to the previous clip and must be drawn before it changes;
  // popClip() flushes for the same reason.
  flush();
  const Rect outer = clips_.empty() ? Rect{0, 0, size_.x, size_.y} : clips_.back();
  clips_.push_back(intersect(rect, outer));
}

void Canvas::popClip() {
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
}

void Canvas::applyClip() {
  if (clips_.empty()) {
    context_.scissorToArea();
    return;
  }
  const Rect& r = clips_.back();
  // Edges round outwards so partly covered pixels stay in: 10.4 to 20.2 becomes 10 to 21, a width
  // of 11.
  const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.w));
  const int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  context_.scissorToArea(x0, y0, x1 - x0, y1 - y0);
}

void Canvas::flush() {
  if (vertices_.empty() || !programs_[0]) {
    vertices_.clear();
    return;
  }
  context_.bindScreen();
  applyClip();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source colour is added as it is, so the shader must output colour already multiplied by
  // alpha.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_->texture());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Runs of quads of one kind, in order, each with its own program.
  const std::size_t quads = vertices_.size() / 4;
  // Only neighbouring quads are joined, because later ones must blend over earlier ones. Programs
  // 0,0,1,1,0 take three draw calls.
  for (std::size_t first = 0; first < quads;) {
    const std::size_t program = programFor(vertices_[first * 4].params.x);
    std::size_t end = first + 1;
    while (end < quads && programFor(vertices_[end * 4].params.x) == program) ++end;
    const Shader* shader = programs_[program].get();
    // A program that is not ready loses only its own run; the others still draw.
    if (shader && shader->ready()) {
      shader->use();
      // A location below zero means this program variant does not use the uniform.
      if (shader->location(Builtin::ViewSize) >= 0) glUniform2fv(shader->location(Builtin::ViewSize), 1, &size_.x);
      if (shader->location(Builtin::Texture) >= 0) glUniform1i(shader->location(Builtin::Texture), 0);
      // The last argument is a byte offset into the index buffer: a run starting at quad 10 begins
      // at 10 * 6 * 2 = 120.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(first * 6 * sizeof(std::uint16_t)));
      ++stats_.drawCalls;
    } else if (shader && error_.empty()) {
      error_ = shader->compileError();
    }
    first = end;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  vertices_.clear();
}

}  // namespace engine::gfx
