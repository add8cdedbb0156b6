// Drawing of the house ads, in the UI's reference units through UiPaint: the parking-lot
// scene with a car driving into its bay, the paint-shop scene, the game's icon, stars, coins.
// Shared by the full-screen card and the banner.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Canvas.hpp"
#include "engine/ui/UiPaint.hpp"
#include "platform/localads/AdSettings.hpp"

namespace platform::localads::art {

using engine::UiPaint;
using engine::gfx::Rect;

void verticalGradient(UiPaint& p, const Rect& r, glm::vec4 top, glm::vec4 bottom, float radius = 0.0f);
// A car seen from above, nose up, filling `r`.
void carFromAbove(UiPaint& p, const Rect& r, glm::vec4 body);
// The game's icon: a rounded square with a "P" over a bay line.
void appIcon(UiPaint& p, const Rect& r, glm::vec4 accent);
void stars(UiPaint& p, glm::vec2 at, float size, float rating);
void coin(UiPaint& p, glm::vec2 centre, float radius);
// The scene behind the ad's texts; `phase` 0..1 runs its little film once.
void scene(UiPaint& p, const Rect& r, const HouseAd& ad, float phase);

}  // namespace platform::localads::art
