/*
 * Paints a house ad afresh on each call, as a strip or as a full-screen card, from state that its
 * owner has set. The two local helpers take reference units, convert them to canvas pixels and
 * apply the tint to the colours. The full-screen card is laid down back to front: scene, scrim,
 * headline, badge, store bar and, once the reward is earned, a veil and end card over all of it.
 */
#include "platform/localads/AdCreativeArt.hpp"

#include <algorithm>

#include "engine/core/TypeRegistry.hpp"
#include "platform/localads/AdArtwork.hpp"

namespace platform::localads {
namespace {

using engine::UiPaint;
using engine::gfx::DropShadow;
using engine::gfx::Font;
using engine::gfx::HAlign;
using engine::gfx::Rect;
using engine::gfx::TextAlign;
using engine::gfx::VAlign;

// The rectangle and radius are converted here but the shadow is passed on as it is, which is why
// callers multiply its lengths by p.scale themselves.
void fillRect(UiPaint& p, const Rect& r, float radius, glm::vec4 c, const DropShadow* shadow = nullptr) {
  p.canvas.drawRoundedRect(p.px(r), p.px(radius), c * p.tint, shadow);
}

// The outline's opacity follows the tint: at a tint alpha of 0.5 it is 0.3, so a fading text does
// not keep a dark rim.
void write(UiPaint& p, Font font, float size, const std::string& s, const Rect& r, TextAlign align, glm::vec4 c,
           float outline = 0.0f) {
  p.canvas.drawText(font, p.px(size), s, p.px(r), align, c * p.tint, {0.0f, 0.0f, 0.0f, 0.6f * p.tint.a}, p.px(outline));
}

// The small yellow mark every ad carries in its corner.
void adBadge(UiPaint& p, glm::vec2 at, float scale) {
  fillRect(p, {at.x, at.y, 40.0f * scale, 26.0f * scale}, 6.0f * scale, {1.0f, 0.8f, 0.15f, 1.0f});
  write(p, Font::Bold, 17.0f * scale, "Ad", {at.x, at.y, 40.0f * scale, 26.0f * scale}, {HAlign::Centre, VAlign::Middle},
        {0.12f, 0.1f, 0.05f, 1.0f});
}

}  // namespace

void AdCreativeArt::paint(UiPaint& paint, const Rect& rect) {
  if (banner) {
    paintBanner(paint, rect);
  } else {
    paintFullScreen(paint, rect);
  }
}

void AdCreativeArt::paintBanner(UiPaint& p, const Rect& r) {
  const DropShadow shadow{{0.0f, 3.0f * p.scale}, 8.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.4f}};
  fillRect(p, r, 0.0f, {0.07f, 0.09f, 0.14f, 1.0f}, &shadow);
  art::verticalGradient(p, r, {0.12f, 0.16f, 0.26f, 1.0f}, {0.06f, 0.08f, 0.13f, 1.0f});
  art::appIcon(p, {r.x + 6.0f, r.y + 5.0f, 40.0f, 40.0f}, creative.accent);
  write(p, Font::Bold, 17.0f, creative.title, {r.x + 54.0f, r.y + 5.0f, 170.0f, 22.0f}, {HAlign::Left, VAlign::Middle},
        {1.0f, 1.0f, 1.0f, 1.0f});
  write(p, Font::Book, 12.0f, creative.tagline, {r.x + 54.0f, r.y + 26.0f, 170.0f, 18.0f}, {HAlign::Left, VAlign::Middle},
        {0.78f, 0.82f, 0.9f, 1.0f});
  // Placed from the right edge: on a strip 320 wide the button spans 236 to 312, clear of the
  // title box, which ends at 224.
  const Rect action{r.x + r.w - 84.0f, r.y + 10.0f, 76.0f, 30.0f};
  fillRect(p, action, 15.0f, creative.accent);
  write(p, Font::Bold, 13.0f, creative.action, action, {HAlign::Centre, VAlign::Middle}, {1.0f, 1.0f, 1.0f, 1.0f});
  fillRect(p, {r.x, r.y, 20.0f, 13.0f}, 3.0f, {1.0f, 0.8f, 0.15f, 1.0f});
  write(p, Font::Bold, 9.0f, "Ad", {r.x, r.y, 20.0f, 13.0f}, {HAlign::Centre, VAlign::Middle}, {0.12f, 0.1f, 0.05f, 1.0f});
}

void AdCreativeArt::paintFullScreen(UiPaint& p, const Rect& r) {
  constexpr float barH = 150.0f;
  const Rect stage{r.x, r.y, r.w, r.h - barH};
  // The clip keeps the scene off the store bar. It has to be popped before the bar is drawn, since
  // the bar lies wholly outside the stage and would be cut away.
  p.canvas.pushClip(p.px(stage));
  art::scene(p, stage, creative, phase);
  p.canvas.popClip();
  // A scrim at the top keeps the headline and the corner controls readable on any scene.
  art::verticalGradient(p, {r.x, r.y, r.w, 200.0f}, {0.0f, 0.0f, 0.0f, 0.55f}, {0.0f, 0.0f, 0.0f, 0.0f});
  // The headline under the row of the corner controls (the Ad mark, the reward pill, the
  // countdown ring or Skip, down to 88), as large as fits between the safe margins.
  const Rect headline{r.x + 24.0f, r.y + 96.0f, r.w - 48.0f, 64.0f};
  // Measured at size 50 in reference units, like headline.w, then shrunk in proportion. On a card
  // 1280 wide the box is 1232, so a text measuring 1540 is drawn at size 40. From a measure of
  // 2200 upwards the size stays at 28 and longer texts exceed the box.
  const float wide = p.canvas.measureText(Font::Bold, 50.0f, creative.tagline).x;
  const float size = wide > headline.w ? std::max(28.0f, 50.0f * headline.w / wide) : 50.0f;
  write(p, Font::Bold, size, creative.tagline, headline, {HAlign::Centre, VAlign::Middle}, {1.0f, 1.0f, 1.0f, 1.0f}, 3.0f);
  adBadge(p, {r.x + 24.0f, r.y + 24.0f}, 1.0f);
  // The pill starts 12 to the right of the Ad mark, which ends at 64, and gives way to the end
  // card once the reward is earned.
  if (video && !rewardEarned) {
    const Rect pill{r.x + 76.0f, r.y + 22.0f, 230.0f, 30.0f};
    fillRect(p, pill, 15.0f, {0.0f, 0.0f, 0.0f, 0.55f});
    write(p, Font::Bold, 18.0f, "Reward in " + std::to_string(secondsLeft) + " s", pill, {HAlign::Centre, VAlign::Middle},
          {1.0f, 1.0f, 1.0f, 1.0f});
  }

  // The store bar: icon, name, stars; the action button is a control of its own on top.
  const Rect bar{r.x, r.y + r.h - barH, r.w, barH};
  // The negative offset throws the shadow upwards onto the stage, because the bar sits on the
  // bottom edge.
  const DropShadow lift{{0.0f, -4.0f * p.scale}, 16.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.35f}};
  fillRect(p, bar, 0.0f, {0.98f, 0.98f, 0.99f, 1.0f}, &lift);
  if (video) {
    fillRect(p, {bar.x, bar.y, bar.w, 8.0f}, 0.0f, {0.85f, 0.86f, 0.9f, 1.0f});
    // Clamped so that a progress outside 0..1 gives neither a negative width nor a fill past the
    // edge; 0.25 on a bar 1280 wide fills 320.
    fillRect(p, {bar.x, bar.y, bar.w * std::clamp(progress, 0.0f, 1.0f), 8.0f}, 0.0f, creative.accent);
  }
  art::appIcon(p, {bar.x + 40.0f, bar.y + 27.0f, 96.0f, 96.0f}, creative.accent);
  write(p, Font::Bold, 40.0f, creative.title, {bar.x + 160.0f, bar.y + 24.0f, 600.0f, 52.0f}, {HAlign::Left, VAlign::Middle},
        {0.1f, 0.11f, 0.14f, 1.0f});
  art::stars(p, {bar.x + 162.0f, bar.y + 84.0f}, 26.0f, 4.8f);
  write(p, Font::Book, 22.0f, "4.8  \u00b7  Free  \u00b7  Driving", {bar.x + 306.0f, bar.y + 84.0f, 420.0f, 26.0f},
        {HAlign::Left, VAlign::Middle}, {0.38f, 0.4f, 0.45f, 1.0f});

  if (rewardEarned) {
    // The veil covers the whole card, store bar included, so it has to come after everything
    // above.
    fillRect(p, r, 0.0f, {0.02f, 0.03f, 0.06f, 0.6f});
    // The card reaches 170 above the middle and 130 below it, so it sits 20 higher than the exact
    // centre.
    const Rect card{r.x + r.w * 0.5f - 260.0f, r.y + r.h * 0.5f - 170.0f, 520.0f, 300.0f};
    const DropShadow soft{{0.0f, 8.0f * p.scale}, 24.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.5f}};
    fillRect(p, card, 24.0f, {0.08f, 0.1f, 0.14f, 0.94f}, &soft);
    const glm::vec2 tick{card.x + card.w * 0.5f, card.y + 86.0f};
    p.canvas.drawCircle(p.px(tick), p.px(46.0f), glm::vec4(0.25f, 0.78f, 0.38f, 1.0f) * p.tint);
    // The text box is a square of 92, the circle's diameter, so centring the glyph in it centres
    // it on the circle.
    write(p, Font::Bold, 54.0f, "\u2713", {tick.x - 46.0f, tick.y - 46.0f, 92.0f, 92.0f}, {HAlign::Centre, VAlign::Middle},
          {1.0f, 1.0f, 1.0f, 1.0f});
    write(p, Font::Bold, 40.0f, "Reward earned!", {card.x, card.y + 146.0f, card.w, 56.0f}, {HAlign::Centre, VAlign::Middle},
          {1.0f, 1.0f, 1.0f, 1.0f});
    write(p, Font::Book, 24.0f, "Close the ad to collect it", {card.x, card.y + 206.0f, card.w, 40.0f},
          {HAlign::Centre, VAlign::Middle}, {0.75f, 0.8f, 0.88f, 1.0f});
  }
}

void AdCreativeArt::describe(engine::TypeRegistry& types) { types.add<AdCreativeArt>("AdCreativeArt"); }

}  // namespace platform::localads
