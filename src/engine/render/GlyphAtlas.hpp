// Signed-distance glyph images of several faces packed into one texture, baked on first use,
// so text of any size and its outline come from one bake and UI draws need one texture.
// Depends on FontFace, stb_truetype and GlFunctions.
#pragma once

#include "engine/render/FontFace.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::gfx {

struct AtlasGlyph {
  glm::vec2 uv0{0.0f}, uv1{0.0f};  // texture corners
  glm::vec2 offset{0.0f};          // top-left from the pen on the baseline, in bake pixels
  glm::vec2 size{0.0f};            // in bake pixels; zero for blank glyphs such as space
};

class GlyphAtlas {
 public:
  static constexpr float kBakeSize = 40.0f;  // em size of the stored images
  static constexpr int kPadding = 8;         // distance range around each glyph, bake pixels
  // One step of the stored value (0..255) is 1/kValuePerPixel bake pixels of distance.
  static constexpr float kValuePerPixel = 16.0f;

  explicit GlyphAtlas(int size = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // nullptr only when the atlas is full.
  const AtlasGlyph* glyph(const FontFace& face, int faceId, int glyphIndex);
  // Bakes the missing ones of these glyphs on several threads, so a new screen's first frame
  // does not pay for them one by one.
  void prefetch(const FontFace& face, int faceId, const std::vector<int>& glyphIndices);
  unsigned texture() const { return texture_; }
  int bakedCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  int size_;
  unsigned texture_ = 0;
  int cursorX_ = 1, cursorY_ = 1, rowHeight_ = 0;
  struct Baked;
  const AtlasGlyph* place(std::uint64_t key, Baked& baked);
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace engine::gfx
