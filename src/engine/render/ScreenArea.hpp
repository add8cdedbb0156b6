// The part of the drawable the game is drawn in. The game is landscape, laid out for 4:3 up to
// 21:9: on such a screen it uses every pixel; a narrower screen (a phone held upright, a
// portrait browser tab) shows it whole at 4:3 between bars above and below, and a wider one
// at its widest between bars left and right. One rule for every backend, so a window, an
// off-screen picture and a browser canvas agree on where the game is.
#pragma once

#include <algorithm>

namespace engine::gfx {

struct ScreenArea {
  int x = 0, y = 0;  // top-left corner in drawable pixels (origin top-left)
  int width = 0, height = 0;
  bool boxed = false;  // bars around the game
};

inline constexpr float narrowestAspect = 4.0f / 3.0f;
inline constexpr float widestAspect = 2.4f;  // a little past 2560x1080

inline ScreenArea screenArea(int drawableWidth, int drawableHeight) {
  const int w = std::max(1, drawableWidth), h = std::max(1, drawableHeight);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  ScreenArea area{0, 0, w, h, false};
  if (aspect < narrowestAspect) {
    area.height = std::max(1, static_cast<int>(static_cast<float>(w) / narrowestAspect + 0.5f));
    area.y = (h - area.height) / 2;
    area.boxed = true;
  } else if (aspect > widestAspect) {
    area.width = std::max(1, static_cast<int>(static_cast<float>(h) * widestAspect + 0.5f));
    area.x = (w - area.width) / 2;
    area.boxed = true;
  }
  return area;
}

}  // namespace engine::gfx
