// One TrueType face loaded from a file: glyph lookup and metrics scaled to a pixel size.
// Depends on stb_truetype (kept out of this header).
#pragma once

#include <memory>
#include <string>

struct stbtt_fontinfo;

namespace engine::gfx {

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(FontFace&&) noexcept;
  FontFace& operator=(FontFace&&) noexcept;

  bool load(const std::string& path, std::string& error);
  bool loaded() const { return info_ != nullptr; }

  int glyphIndex(char32_t codepoint) const;  // 0 (the "missing" box) when the face lacks it
  // Pixel sizes are em sizes: "24 px text" has a 24 px em square.
  float scale(float pixelSize) const;
  float advance(int glyph, float pixelSize) const;
  float kerning(int left, int right, float pixelSize) const;
  float ascent(float pixelSize) const;
  float descent(float pixelSize) const;  // negative: below the baseline
  float lineHeight(float pixelSize) const;
  const stbtt_fontinfo* info() const { return info_.get(); }

 private:
  struct Mapping;
  std::unique_ptr<Mapping> file_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine::gfx
