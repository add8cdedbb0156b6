/*
 * Draws text, broken into lines first when wrapping is on. The breaks are measured in reference
 * units, like the font size and the box; pixels come in only when the finished string is drawn.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>

#include "engine/core/TypeRegistry.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/ui/UiPaint.hpp"

namespace engine {

std::string Text::shownText(const gfx::Canvas& fonts, float boxWidth) const {
  if (!wrap) return text;
  const gfx::Font font = bold ? gfx::Font::Bold : gfx::Font::Book;
  std::string out, line;
  auto flush = [&] {
    out += (out.empty() ? "" : "\n") + line;
    line.clear();
  };
  std::size_t at = 0;
  while (at <= text.size()) {
    // The end of the text acts as a last separator: npos is brought down to the size, and `at`
    // then steps past it, which ends the loop.
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    // An empty line takes its word unmeasured, which is how a word wider than the box gets placed
    // at all. In a box that fits "one two" but not "one two three", the third word starts the next
    // line.
    if (!line.empty() && fonts.measureText(font, fontSize, longer).x > boxWidth) {
      flush();
      line = word;
    } else {
      line = longer;
    }
    if (end < text.size() && text[end] == '\n') flush();
    at = end + 1;
  }
  flush();
  return out;
}

void Text::paint(UiPaint& paint, const gfx::Rect& rect) {
  if (text.empty()) return;
  // The outline takes only the alpha of the tint: it fades with a greyed control but keeps its own
  // colour.
  paint.canvas.drawText(bold ? gfx::Font::Bold : gfx::Font::Book, paint.px(fontSize), shownText(paint.canvas, rect.w),
                        paint.px(rect), align, color * paint.tint, outlineColor * glm::vec4(1, 1, 1, paint.tint.a),
                        paint.px(outline));
}

void Text::describe(TypeRegistry& types) {
  types.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("bold", &Text::bold)
      .field("color", &Text::color)
      .field("outline", &Text::outline)
      .field("outlineColor", &Text::outlineColor)
      .field("raycastTarget", &Text::raycastTarget)
      .field("wrap", &Text::wrap)
      .custom("align", [](Text& t, const std::string& a, LoadContext& ctx) {
        // "left", "center" or "right", optionally followed by "top", "middle" or "bottom".
        const auto space = a.find(' ');
        // Without a space the whole string is the horizontal part, so "left" reads as "left
        // middle".
        const std::string h = a.substr(0, space), vert = space == std::string::npos ? "middle" : a.substr(space + 1);
        if (h == "left") t.align.h = gfx::HAlign::Left;
        else if (h == "center") t.align.h = gfx::HAlign::Centre;
        else if (h == "right") t.align.h = gfx::HAlign::Right;
        else ctx.fail("expected \"left|center|right [top|middle|bottom]\"");
        if (vert == "top") t.align.v = gfx::VAlign::Top;
        else if (vert == "middle") t.align.v = gfx::VAlign::Middle;
        else if (vert == "bottom") t.align.v = gfx::VAlign::Bottom;
        else ctx.fail("expected \"left|center|right [top|middle|bottom]\"");
      });
}

}  // namespace engine
