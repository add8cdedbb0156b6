/*
 * Paints the house ads from plain shapes and text. scene picks one of two films by the ad's art
 * text, and a film's frame depends only on its arguments, so nothing is kept between calls and the
 * same phase gives the same picture. On the way to the canvas, reference units become pixels and
 * colours are multiplied by the tint. Later shapes cover earlier ones, so the order of calls is
 * the depth order.
 */
#include "platform/localads/AdArtwork.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace platform::localads::art {
namespace {

using engine::gfx::DropShadow;
using engine::gfx::Font;
using engine::gfx::HAlign;
using engine::gfx::TextAlign;
using engine::gfx::VAlign;

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }
// Smoothstep, slow at both ends: 0.25 gives about 0.156 and 0.5 gives 0.5. Above 1 it turns back
// down, so callers clamp first.
float ease(float t) { return t * t * (3.0f - 2.0f * t); }
float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 gold{1.0f, 0.80f, 0.22f, 1.0f};
constexpr glm::vec4 bayYellow{1.0f, 0.84f, 0.2f, 1.0f};

// The shadow is passed on unconverted, so its lengths must already be multiplied by p.scale.
void rect(UiPaint& p, const Rect& r, float radius, glm::vec4 c, const DropShadow* shadow = nullptr) {
  p.canvas.drawRoundedRect(p.px(r), p.px(radius), c * p.tint, shadow);
}

void text(UiPaint& p, Font font, float size, const std::string& s, const Rect& r, TextAlign align, glm::vec4 c,
          float outline = 0.0f) {
  p.canvas.drawText(font, p.px(size), s, p.px(r), align, c * p.tint, {0.0f, 0.0f, 0.0f, 0.55f * p.tint.a}, p.px(outline));
}

// A row of bays with parked cars; the bay at `target` is left free and glows.
void lot(UiPaint& p, const Rect& r, const HouseAd& ad, float phase) {
  verticalGradient(p, r, {0.20f, 0.21f, 0.24f, 1.0f}, {0.29f, 0.30f, 0.33f, 1.0f});
  // Kerb and lawn along the top edge.
  rect(p, {r.x, r.y, r.w, r.h * 0.16f}, 0.0f, {0.30f, 0.58f, 0.30f, 1.0f});
  rect(p, {r.x, r.y + r.h * 0.16f, r.w, 8.0f}, 0.0f, {0.78f, 0.78f, 0.74f, 1.0f});
  const float bayW = 150.0f, bayH = 250.0f;
  const float top = r.y + r.h * 0.16f + 20.0f;
  const int bays = static_cast<int>(r.w / bayW) + 1;
  const int target = bays / 2;
  // Puts the middle of the free bay on the middle of the scene. A width of 900 gives 7 bays,
  // target 3 and x0 = r.x - 75, and 3.5 bays further on is r.x + 450.
  const float x0 = r.x + r.w * 0.5f - bayW * (static_cast<float>(target) + 0.5f);
  static constexpr std::array<glm::vec4, 6> parked{{{0.85f, 0.22f, 0.2f, 1.0f},
                                                    {0.2f, 0.45f, 0.85f, 1.0f},
                                                    {0.92f, 0.92f, 0.9f, 1.0f},
                                                    {0.15f, 0.16f, 0.18f, 1.0f},
                                                    {0.3f, 0.7f, 0.45f, 1.0f},
                                                    {0.6f, 0.62f, 0.66f, 1.0f}}};
  // One step more than there are bays, since the last bay needs a closing line; that step draws no
  // car. Colours repeat after six, so bay 6 looks like bay 0.
  for (int i = 0; i <= bays; ++i) {
    const float x = x0 + bayW * static_cast<float>(i);
    rect(p, {x - 3.0f, top, 6.0f, bayH}, 2.0f, {0.95f, 0.95f, 0.92f, 0.9f});
    if (i < bays && i != target) carFromAbove(p, {x + 30.0f, top + 30.0f, bayW - 60.0f, bayH - 50.0f}, parked[static_cast<std::size_t>(i) % parked.size()]);
  }
  // The lane in front of the bays: a dashed centre line and arrows the way the car comes.
  const float lane = top + bayH + (r.y + r.h - top - bayH) * 0.5f;
  for (float x = r.x + 20.0f; x < r.x + r.w; x += 90.0f) rect(p, {x, lane - 3.0f, 50.0f, 6.0f}, 3.0f, {1.0f, 0.84f, 0.2f, 0.8f});
  for (float x : {r.x + r.w * 0.2f, r.x + r.w * 0.8f}) {
    text(p, Font::Bold, 54.0f, "\u2192", {x - 40.0f, lane + 14.0f, 80.0f, 60.0f}, {HAlign::Centre, VAlign::Middle},
         {1.0f, 1.0f, 1.0f, 0.55f});
  }
  // The free bay: glowing outline and the parking gauge filling as the car settles.
  const Rect bay{x0 + bayW * static_cast<float>(target) + 10.0f, top + 6.0f, bayW - 20.0f, bayH - 12.0f};
  // Swings between 0.1 and 1, so the outline dims but never vanishes.
  const float pulse = 0.55f + 0.45f * std::sin(phase * 18.0f);
  p.canvas.drawRoundedRectOutline(p.px(bay), p.px(14.0f), p.px(5.0f), glm::vec4(bayYellow.r, bayYellow.g, bayYellow.b, pulse) * p.tint);
  text(p, Font::Bold, 64.0f, "P", {bay.x, bay.y + 8.0f, bay.w, 80.0f}, {HAlign::Centre, VAlign::Top},
       {1.0f, 0.84f, 0.2f, 0.35f});
  // The film: the car drives up the lane into the bay, the gauge fills, "PARKED!" pops.
  const float drive = ease(clamp01(phase / 0.55f));
  const float carW = bayW - 56.0f, carH = bayH - 46.0f;
  const float startY = r.y + r.h + 40.0f, endY = top + 26.0f;
  const Rect car{bay.x + (bay.w - carW) * 0.5f, startY + (endY - startY) * drive, carW, carH};
  carFromAbove(p, car, ad.accent);
  // Starts when the car has stopped and is full at phase 0.85; phase 0.7 gives half a circle.
  const float gauge = clamp01((phase - 0.55f) / 0.3f);
  if (gauge > 0.0f) {
    const glm::vec2 c = p.px(glm::vec2(bay.x + bay.w * 0.5f, top + bayH * 0.5f));
    p.canvas.drawCircle(c, p.px(40.0f), glm::vec4(0.05f, 0.07f, 0.1f, 0.7f) * p.tint);
    p.canvas.drawArc(c, p.px(32.0f), p.px(8.0f), 0.0f, gauge * 6.2832f, glm::vec4(0.3f, 0.9f, 0.4f, 1.0f) * p.tint);
  }
  if (phase > 0.85f) {
    // The word grows from 40 to 72 units and fades in by phase 0.93, while the coins rise 26 units
    // with the same value.
    const float pop = ease(clamp01((phase - 0.85f) / 0.08f));
    const float size = 40.0f + 32.0f * pop;
    text(p, Font::Bold, size, "PARKED!", {bay.x - 200.0f, top + bayH + 12.0f, bay.w + 400.0f, 90.0f},
         {HAlign::Centre, VAlign::Middle}, glm::vec4(0.35f, 1.0f, 0.45f, pop), 4.0f);
    for (int i = 0; i < 3; ++i) {
      coin(p, {bay.x + bay.w * 0.5f + (static_cast<float>(i) - 1.0f) * 46.0f, top - 10.0f - 26.0f * pop}, 16.0f);
    }
  }
}

// Six colour swatches under a car that takes each colour in turn.
void paintShop(UiPaint& p, const Rect& r, const HouseAd& ad, float phase) {
  verticalGradient(p, r, {0.10f, 0.12f, 0.20f, 1.0f}, {0.24f, 0.16f, 0.34f, 1.0f});
  static constexpr std::array<glm::vec4, 6> colours{{{0.92f, 0.2f, 0.2f, 1.0f},
                                                     {1.0f, 0.55f, 0.1f, 1.0f},
                                                     {1.0f, 0.85f, 0.2f, 1.0f},
                                                     {0.25f, 0.75f, 0.4f, 1.0f},
                                                     {0.2f, 0.5f, 0.95f, 1.0f},
                                                     {0.65f, 0.35f, 0.9f, 1.0f}}};
  const float cycle = phase * 6.0f;
  // Each colour has a sixth of the film. At phase 1 the cycle is 6 and wraps to the first colour.
  // The phase must not be negative, as the cast to an unsigned type would be undefined.
  const auto now = static_cast<std::size_t>(std::floor(cycle)) % colours.size();
  const auto next = (now + 1) % colours.size();
  // Holds a colour for two thirds of its turn and blends into the next in the last third. At phase
  // 0.15 the cycle is 0.9, the blend input 0.7 and the eased share 0.784.
  const glm::vec4 body = mix(colours[now], colours[next], ease(clamp01((cycle - std::floor(cycle)) * 3.0f - 2.0f)));
  const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.52f};
  p.canvas.drawCircle(p.px(centre + glm::vec2(0.0f, 10.0f)), p.px(150.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.25f) * p.tint);
  p.canvas.drawRing(p.px(centre), p.px(142.0f), p.px(6.0f), glm::vec4(ad.accent.r, ad.accent.g, ad.accent.b, 0.8f) * p.tint);
  carFromAbove(p, {centre.x - 58.0f, centre.y - 108.0f, 116.0f, 216.0f}, body);
  const float swatch = 30.0f, gap = 24.0f;
  // Six swatches 60 wide and five gaps of 24 make 480; the row is centred by this width, with
  // centres 84 apart.
  const float width = 6.0f * swatch * 2.0f + 5.0f * gap;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const glm::vec2 c{r.x + (r.w - width) * 0.5f + swatch + static_cast<float>(i) * (swatch * 2.0f + gap), r.y + r.h * 0.9f};
    p.canvas.drawCircle(p.px(c), p.px(swatch), colours[i] * p.tint);
    if (i == now) p.canvas.drawRing(p.px(c), p.px(swatch + 8.0f), p.px(4.0f), white * p.tint);
  }
}

}  // namespace

// Approximates the gradient with 48 flat bands, each coloured for its middle. With a radius, two
// rounded halves supply the end caps and the bands fill only the height between them, so the
// radius must stay below half the height or the bands would get no height.
void verticalGradient(UiPaint& p, const Rect& r, glm::vec4 top, glm::vec4 bottom, float radius) {
  constexpr int bands = 48;
  if (radius > 0.0f) rect(p, r, radius, mix(top, bottom, 0.5f));
  const float inset = radius;  // bands stay inside the rounded corners
  const float h = (r.h - 2.0f * inset) / static_cast<float>(bands);
  if (radius > 0.0f) {
    rect(p, {r.x, r.y, r.w, r.h * 0.5f}, radius, top);
    rect(p, {r.x, r.y + r.h * 0.5f, r.w, r.h * 0.5f}, radius, bottom);
  }
  // Opaque bands overlap a little so no seam shows; translucent ones must not, or the
  // overlaps would draw darker lines.
  const float overlap = top.a >= 1.0f && bottom.a >= 1.0f ? 0.6f : 0.0f;
  for (int i = 0; i < bands; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
    rect(p, {r.x, r.y + inset + h * static_cast<float>(i), r.w, h + overlap}, 0.0f, mix(top, bottom, t));
  }
}

void carFromAbove(UiPaint& p, const Rect& r, glm::vec4 body) {
  const DropShadow shadow{{0.0f, 6.0f * p.scale}, 14.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.45f}};
  const float w = r.w, h = r.h;
  const glm::vec4 tyre{0.06f, 0.06f, 0.07f, 1.0f};
  // Tyres go first so that the body hides their inner part. They reach 6% of the width beyond r on
  // both sides, so a 90-wide car needs 5.4 units free there.
  for (float fy : {0.17f, 0.70f}) {
    rect(p, {r.x - w * 0.06f, r.y + h * fy, w * 0.16f, h * 0.15f}, w * 0.05f, tyre);
    rect(p, {r.x + w * 0.9f, r.y + h * fy, w * 0.16f, h * 0.15f}, w * 0.05f, tyre);
  }
  rect(p, r, w * 0.32f, body, &shadow);
  const glm::vec4 roof = glm::vec4(body.r * 0.86f, body.g * 0.86f, body.b * 0.86f, 1.0f);
  rect(p, {r.x + w * 0.17f, r.y + h * 0.36f, w * 0.66f, h * 0.32f}, w * 0.16f, roof);
  const glm::vec4 glass{0.16f, 0.24f, 0.34f, 1.0f};
  rect(p, {r.x + w * 0.16f, r.y + h * 0.22f, w * 0.68f, h * 0.14f}, w * 0.12f, glass);
  rect(p, {r.x + w * 0.18f, r.y + h * 0.70f, w * 0.64f, h * 0.10f}, w * 0.1f, glass);
  rect(p, {r.x + w * 0.22f, r.y + h * 0.24f, w * 0.2f, h * 0.04f}, w * 0.02f, {1.0f, 1.0f, 1.0f, 0.25f});
  rect(p, {r.x + w * 0.12f, r.y + h * 0.02f, w * 0.2f, h * 0.04f}, w * 0.03f, {1.0f, 0.97f, 0.8f, 1.0f});
  rect(p, {r.x + w * 0.68f, r.y + h * 0.02f, w * 0.2f, h * 0.04f}, w * 0.03f, {1.0f, 0.97f, 0.8f, 1.0f});
  rect(p, {r.x + w * 0.12f, r.y + h * 0.94f, w * 0.2f, h * 0.035f}, w * 0.03f, {0.9f, 0.1f, 0.1f, 1.0f});
  rect(p, {r.x + w * 0.68f, r.y + h * 0.94f, w * 0.2f, h * 0.035f}, w * 0.03f, {0.9f, 0.1f, 0.1f, 1.0f});
}

void appIcon(UiPaint& p, const Rect& r, glm::vec4 accent) {
  const DropShadow shadow{{0.0f, 3.0f * p.scale}, 8.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.35f}};
  // Mostly covered by the gradient below, but needed for the shadow, which verticalGradient cannot
  // draw.
  rect(p, r, r.w * 0.22f, accent, &shadow);
  verticalGradient(p, {r.x, r.y, r.w, r.h}, mix(accent, white, 0.25f), mix(accent, {0.5f, 0.1f, 0.0f, 1.0f}, 0.35f), r.w * 0.22f);
  rect(p, {r.x + r.w * 0.18f, r.y + r.h * 0.78f, r.w * 0.64f, r.h * 0.06f}, r.h * 0.03f, bayYellow);
  text(p, Font::Bold, r.h * 0.62f, "P", {r.x, r.y - r.h * 0.06f, r.w, r.h}, {HAlign::Centre, VAlign::Middle}, white,
       r.h * 0.03f);
}

void stars(UiPaint& p, glm::vec2 at, float size, float rating) {
  for (int i = 0; i < 5; ++i) {
    // Stars are whole, lit from half upwards: 3.6 lights four and 3.4 lights three. Ratings below
    // 0 or above 5 simply give none or all five.
    const float lit = clamp01(rating - static_cast<float>(i));
    const glm::vec4 c = lit >= 0.5f ? gold : glm::vec4(0.75f, 0.75f, 0.78f, 1.0f);
    text(p, Font::Bold, size, "\u2605", {at.x + static_cast<float>(i) * size * 1.05f, at.y, size, size},
         {HAlign::Left, VAlign::Middle}, c);
  }
}

void coin(UiPaint& p, glm::vec2 centre, float radius) {
  // The darker disc sits 12% of the radius lower and shows as the coin's edge, so it must come
  // before the gold one.
  p.canvas.drawCircle(p.px(centre + glm::vec2(0.0f, radius * 0.12f)), p.px(radius), glm::vec4(0.7f, 0.45f, 0.05f, 1.0f) * p.tint);
  p.canvas.drawCircle(p.px(centre), p.px(radius), gold * p.tint);
  p.canvas.drawRing(p.px(centre), p.px(radius * 0.72f), p.px(radius * 0.12f), glm::vec4(0.85f, 0.6f, 0.1f, 1.0f) * p.tint);
}

void scene(UiPaint& p, const Rect& r, const HouseAd& ad, float phase) {
  // Any art text other than "paint", an empty one included, gets the parking lot.
  if (ad.art == "paint") {
    paintShop(p, r, ad, phase);
  } else {
    lot(p, r, ad, phase);
  }
}

}  // namespace platform::localads::art
