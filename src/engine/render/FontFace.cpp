// TrueType loading and metrics through stb_truetype.
// Depends on stb_truetype (implementation compiled in stb_impl) and POSIX file mapping.
#include "engine/render/FontFace.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

namespace engine::gfx {

// The file mapped, not read: only the pages that glyph lookups touch become resident (a face
// is 0.7 MiB, a few screens of text use a fraction of it), and it is one call at start.
struct FontFace::Mapping {
  void* bytes = MAP_FAILED;
  std::size_t size = 0;
  ~Mapping() {
    if (bytes != MAP_FAILED) munmap(bytes, size);
  }
  const unsigned char* data() const { return bytes == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(bytes); }
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

bool FontFace::load(const std::string& path, std::string& error) {
  info_.reset();
  file_.reset();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": font file not found";
    return false;
  }
  auto file = std::make_unique<Mapping>();
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    file->size = static_cast<std::size_t>(st.st_size);
    file->bytes = mmap(nullptr, file->size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  close(fd);
  auto info = std::make_unique<stbtt_fontinfo>();
  const int offset = file->data() ? stbtt_GetFontOffsetForIndex(file->data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(info.get(), file->data(), offset)) {
    error = path + ": not a TrueType font";
    return false;
  }
  stbtt_GetFontVMetrics(info.get(), &ascent_, &descent_, &lineGap_);
  file_ = std::move(file);
  info_ = std::move(info);
  return true;
}

int FontFace::glyphIndex(char32_t codepoint) const {
  return info_ ? stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) : 0;
}

float FontFace::scale(float pixelSize) const {
  return info_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize) : 0.0f;
}

float FontFace::advance(int glyph, float pixelSize) const {
  if (!info_) return 0.0f;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
  return static_cast<float>(advance) * scale(pixelSize);
}

float FontFace::kerning(int left, int right, float pixelSize) const {
  if (!info_) return 0.0f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * scale(pixelSize);
}

float FontFace::ascent(float pixelSize) const { return static_cast<float>(ascent_) * scale(pixelSize); }
float FontFace::descent(float pixelSize) const { return static_cast<float>(descent_) * scale(pixelSize); }
float FontFace::lineHeight(float pixelSize) const {
  return static_cast<float>(ascent_ - descent_ + lineGap_) * scale(pixelSize);
}

}  // namespace engine::gfx
