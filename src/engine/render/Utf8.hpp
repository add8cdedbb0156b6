// Decoding UTF-8 one code point at a time without allocating; bad bytes read as U+FFFD.
// Depends on nothing.
#pragma once

#include <string_view>

namespace engine::gfx {

// Reads the code point at `at` and moves `at` past it. `at` must be below text.size().
inline char32_t nextCodepoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char c = byte(at + i);
    if ((c & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  at += length;
  return cp;
}

}  // namespace engine::gfx
