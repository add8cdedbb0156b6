// Baking glyph distance fields with stb_truetype and shelf-packing them into the atlas.
// Depends on stb_truetype and GlFunctions.
#include "engine/render/GlyphAtlas.hpp"

#include "engine/core/FanOut.hpp"

#include "engine/render/GlFunctions.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <vector>

namespace engine::gfx {

using namespace gl;

// Turns font glyphs into distance-field images and packs them in rows, left to right and top to
// bottom, into one single-channel texture. A lookup first tries the map; a miss is baked on the
// CPU and handed to place, which uploads it and records its corners. Baking touches no GL state
// and may run on worker threads, while placing needs the GL thread and moves the shared cursor.
GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const std::vector<std::uint8_t> zeros(static_cast<size_t>(size) * size, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

namespace {
// Face in the high 32 bits, glyph in the low: face 2, glyph 5 gives 0x200000005. The unsigned cast
// stops sign extension into the face half.
std::uint64_t keyOf(int faceId, int glyphIndex) {
  return (static_cast<std::uint64_t>(faceId) << 32) | static_cast<std::uint32_t>(glyphIndex);
}
}  // namespace

// A distance field made on any thread, placed into the texture on the GL thread.
struct GlyphAtlas::Baked {
  unsigned char* image = nullptr;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  void bake(const FontFace& face, int glyphIndex) {
    // The outline is stored as 128 and each pixel of distance changes it by 16, so 8 pixels
    // outside reaches 128 - 8 * 16 = 0, just where the padding ends.
    image = stbtt_GetGlyphSDF(face.info(), face.scale(kBakeSize), glyphIndex, kPadding, 128, kValuePerPixel, &w, &h,
                              &xoff, &yoff);
  }
};

const AtlasGlyph* GlyphAtlas::glyph(const FontFace& face, int faceId, int glyphIndex) {
  const std::uint64_t key = keyOf(faceId, glyphIndex);
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  if (!face.loaded()) return nullptr;
  Baked baked;
  baked.bake(face, glyphIndex);
  return place(key, baked);
}

void GlyphAtlas::prefetch(const FontFace& face, int faceId, const std::vector<int>& glyphIndices) {
  if (!face.loaded()) return;
  std::vector<int> missing;
  for (int g : glyphIndices) {
    if (!glyphs_.count(keyOf(faceId, g)) && std::find(missing.begin(), missing.end(), g) == missing.end()) {
      missing.push_back(g);
    }
  }
  std::vector<Baked> baked(missing.size());
  // Each task writes only its own preallocated slot, so the workers need no lock.
  fanOut(missing.size(), fanOutWidth(), [&](std::size_t i) { baked[i].bake(face, missing[i]); });
  for (std::size_t i = 0; i < missing.size(); ++i) place(keyOf(faceId, missing[i]), baked[i]);
}

const AtlasGlyph* GlyphAtlas::place(std::uint64_t key, Baked& baked) {
  unsigned char* image = baked.image;
  const int w = baked.w, h = baked.h, xoff = baked.xoff, yoff = baked.yoff;
  AtlasGlyph glyph;
  if (image && w > 0 && h > 0) {
    // With size 1024, a 30-wide glyph at x 1000 needs 1031, so it starts a new row.
    if (cursorX_ + w + 1 > size_) {
      cursorX_ = 1;
      cursorY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (cursorY_ + h + 1 > size_ || w + 2 > size_) {
      stbtt_FreeSDF(image, nullptr);
      return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, cursorX_, cursorY_, w, h, GL_RED, GL_UNSIGNED_BYTE, image);
    const float inv = 1.0f / static_cast<float>(size_);
    glyph.uv0 = glm::vec2(cursorX_, cursorY_) * inv;
    glyph.uv1 = glm::vec2(cursorX_ + w, cursorY_ + h) * inv;
    glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    glyph.size = {static_cast<float>(w), static_cast<float>(h)};
    cursorX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
  }
  if (image) stbtt_FreeSDF(image, nullptr);
  // Blank glyphs are stored too, with zero size, so they are not baked again. Map growth leaves
  // returned pointers valid.
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine::gfx
