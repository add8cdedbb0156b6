/*
 * Draws the controls of an ad, one look per style, within the rectangle it is given. The rectangle
 * is converted to pixels once and the switch then picks the shapes, drawn back to front with text
 * last. The style also decides which fields count: the countdown reads seconds and fraction, the
 * dialog label and detail, and the shade none of them.
 */
#include "platform/localads/AdControlArt.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/UiPaint.hpp"

namespace platform::localads {
namespace {

using engine::gfx::DropShadow;
using engine::gfx::Font;
using engine::gfx::HAlign;
using engine::gfx::TextAlign;
using engine::gfx::VAlign;

constexpr TextAlign centred{HAlign::Centre, VAlign::Middle};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void AdControlArt::paint(engine::UiPaint& p, const engine::gfx::Rect& rect) {
  // From here on r is in pixels, so only added lengths go through px; converting r again would
  // scale it twice.
  const engine::gfx::Rect r = p.px(rect);
  const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  const DropShadow shadow{{0.0f, 4.0f * p.scale}, 10.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.4f}};
  auto label32 = [&](float size, glm::vec4 colour) {
    p.canvas.drawText(Font::Bold, p.px(size), label, r, centred, colour * p.tint);
  };
  switch (style) {
    case Style::Countdown:
      p.canvas.drawCircle(centre, r.w * 0.5f, glm::vec4(0.0f, 0.0f, 0.0f, 0.55f) * p.tint);
      p.canvas.drawRing(centre, r.w * 0.5f - p.px(5.0f), p.px(4.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.25f) * p.tint);
      // The arc shows what is left: a fraction of 0.25 draws three quarters of a turn, and 1 draws
      // nothing.
      p.canvas.drawArc(centre, r.w * 0.5f - p.px(5.0f), p.px(4.0f), 0.0f, (1.0f - fraction) * 6.2832f, white * p.tint);
      p.canvas.drawText(Font::Bold, p.px(26.0f), std::to_string(seconds), r, centred, white * p.tint);
      break;
    case Style::Close:
      p.canvas.drawCircle(centre, r.w * 0.5f, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f) * p.tint);
      p.canvas.drawRing(centre, r.w * 0.5f - p.px(2.0f), p.px(2.5f), glm::vec4(1.0f, 1.0f, 1.0f, 0.8f) * p.tint);
      p.canvas.drawText(Font::Bold, p.px(36.0f), "\u00d7", {r.x, r.y - p.px(2.0f), r.w, r.h}, centred, white * p.tint);
      break;
    case Style::Skip:
      p.canvas.drawRoundedRect(r, r.h * 0.5f, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f) * p.tint);
      p.canvas.drawRoundedRectOutline(r, r.h * 0.5f, p.px(2.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.7f) * p.tint);
      p.canvas.drawText(Font::Bold, p.px(24.0f), label + "  \u25b8", r, centred, white * p.tint);
      break;
    case Style::Action:
    case Style::Primary:
      // A radius of half the height makes the ends full half circles at any size.
      p.canvas.drawRoundedRect(r, r.h * 0.5f, accent * p.tint, &shadow);
      label32(style == Style::Action ? 32.0f : 28.0f, white);
      break;
    case Style::Secondary:
      p.canvas.drawRoundedRect(r, r.h * 0.5f, glm::vec4(1.0f, 1.0f, 1.0f, 0.12f) * p.tint);
      p.canvas.drawRoundedRectOutline(r, r.h * 0.5f, p.px(2.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f) * p.tint);
      label32(28.0f, white);
      break;
    case Style::Shade:
      p.canvas.drawRoundedRect(r, 0.0f, glm::vec4(0.02f, 0.03f, 0.06f, 0.7f) * p.tint);
      break;
    case Style::Dialog: {
      const DropShadow soft{{0.0f, 8.0f * p.scale}, 24.0f * p.scale, {0.0f, 0.0f, 0.0f, 0.5f}};
      p.canvas.drawRoundedRect(r, p.px(24.0f), glm::vec4(0.08f, 0.1f, 0.14f, 0.96f) * p.tint, &soft);
      // Title and detail get their own strips, 34 to 90 and 96 to 136 units below the top, so a
      // dialog lower than 136 would let the detail run out of it.
      p.canvas.drawText(Font::Bold, p.px(40.0f), label, {r.x, r.y + p.px(34.0f), r.w, p.px(56.0f)}, centred, white * p.tint);
      p.canvas.drawText(Font::Book, p.px(24.0f), detail, {r.x, r.y + p.px(96.0f), r.w, p.px(40.0f)}, centred,
                        glm::vec4(0.78f, 0.82f, 0.9f, 1.0f) * p.tint);
      break;
    }
  }
}

void AdControlArt::describe(engine::TypeRegistry& types) { types.add<AdControlArt>("AdControlArt"); }

}  // namespace platform::localads
