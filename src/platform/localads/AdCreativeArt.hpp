// A house ad drawn in its rectangle: full screen (the scene, the headline, the store bar with
// icon, name, stars and rating, and for a rewarded video its progress and end card) or as a
// 320×50 banner strip. Its owner moves `phase` and the video's state.
#pragma once
#include "engine/ui/Graphic.hpp"
#include "platform/localads/AdSettings.hpp"

namespace engine {
class TypeRegistry;
}

namespace platform::localads {

class AdCreativeArt : public engine::Graphic {
 public:
  HouseAd creative;
  bool banner = false;
  float phase = 0.0f;       // 0..1: the scene's film
  bool video = false;       // a rewarded video: progress bar and reward line
  float progress = 0.0f;    // 0..1 of the video watched
  int secondsLeft = 0;
  bool rewardEarned = false;

  void paint(engine::UiPaint& paint, const engine::gfx::Rect& rect) override;
  static void describe(engine::TypeRegistry& types);

 private:
  void paintBanner(engine::UiPaint& paint, const engine::gfx::Rect& rect);
  void paintFullScreen(engine::UiPaint& paint, const engine::gfx::Rect& rect);
};

}  // namespace platform::localads
