/*
 * Reads named sprite descriptions from JSON and draws them with canvas shapes. load is strict: the
 * first unknown key or bad value throws through refuse, with a path such as /coin/radius to find
 * it by. draw needs no library, so a Sprite made in code works as well as one from find; it layers
 * the shape, its outline and the glyph in that order.
 */
#include "engine/ui/Sprites.hpp"

#include <algorithm>

#include "engine/data/FieldCodec.hpp"
#include "engine/data/JsonText.hpp"
#include "engine/data/ObjectBuilder.hpp"
#include "engine/ui/UiPaint.hpp"

namespace engine {
namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& where, const std::string& expected) {
  throw LoadError(path + ": /" + where + ": " + expected);
}

glm::vec4 readColour(const nlohmann::json& v, const std::string& path, const std::string& where) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4) refuse(path, where, "expected a colour [r, g, b, a]");
  // Three numbers are enough: alpha then stays at 1.
  glm::vec4 c(1.0f);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!fitsFloat(v[i], c[static_cast<int>(i)])) refuse(path, where, "expected a colour [r, g, b, a]");
  }
  return c;
}

}  // namespace

void SpriteLibrary::load(const std::string& path) {
  const auto data = readJsonFile(path);
  if (!data.is_object()) refuse(path, "", "expected an object of sprites by name");
  for (auto it = data.begin(); it != data.end(); ++it) {
    const std::string at = it.key();
    if (!it->is_object()) refuse(path, at, "expected a sprite description");
    // Each entry starts from the defaults, so the file needs to list only what differs.
    Sprite s;
    for (auto f = it->begin(); f != it->end(); ++f) {
      const std::string where = at + "/" + f.key();
      const auto& v = *f;
      // Two checks, so that a wrong type and a number too large for a float get different
      // messages.
      auto number = [&] {
        float x = 0.0f;
        if (!v.is_number()) refuse(path, where, "expected a number");
        if (!fitsFloat(v, x)) refuse(path, where, "number out of range for a float");
        return x;
      };
      if (f.key() == "shape") {
        const std::string shape = v.is_string() ? v.get<std::string>() : "";
        if (shape == "rounded") s.shape = Sprite::Shape::Rounded;
        else if (shape == "circle") s.shape = Sprite::Shape::Circle;
        else if (shape == "ring") s.shape = Sprite::Shape::Ring;
        else if (shape == "none") s.shape = Sprite::Shape::None;
        else refuse(path, where, "expected \"rounded\", \"circle\", \"ring\" or \"none\"");
      } else if (f.key() == "radius") {
        s.radius = number();
      } else if (f.key() == "color") {
        s.color = readColour(v, path, where);
      } else if (f.key() == "shadow") {
        if (!v.is_boolean()) refuse(path, where, "expected true or false");
        s.shadow = v.get<bool>();
      } else if (f.key() == "glyph") {
        if (!v.is_string()) refuse(path, where, "expected a text");
        s.glyph = v.get<std::string>();
      } else if (f.key() == "glyphFont") {
        // A value that is not a string equals neither name, so it is refused here without a type
        // check.
        if (v != "bold" && v != "book") refuse(path, where, "expected \"bold\" or \"book\"");
        s.glyphFont = v == "bold" ? gfx::Font::Bold : gfx::Font::Book;
      } else if (f.key() == "glyphScale") {
        s.glyphScale = number();
      } else if (f.key() == "glyphColor") {
        s.glyphColor = readColour(v, path, where);
      } else if (f.key() == "outline") {
        s.outline = number();
      } else if (f.key() == "outlineColor") {
        s.outlineColor = readColour(v, path, where);
      } else {
        refuse(path, where, "unknown sprite key '" + f.key() + "'");
      }
    }
    // Stored only after all its keys have passed. Entries before a bad one stay in the map, and
    // loading another file replaces sprites of the same name and keeps the rest.
    sprites_[at] = s;
  }
}

// The pointer leads into the map and stays valid while other sprites are added; loading the same
// name again changes the sprite behind it.
const Sprite* SpriteLibrary::find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteLibrary::draw(UiPaint& paint, const Sprite& sprite, const gfx::Rect& rect, const glm::vec4& tint,
                         const gfx::Fill* fill) {
  const gfx::Rect r = paint.px(rect);
  const glm::vec4 colour = sprite.color * tint;
  const float shortSide = std::min(r.w, r.h);
  const glm::vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  // A circle ignores sprite.radius, and in a rect that is not square it becomes a capsule. A
  // rounded box is capped at half the short side: a radius of 16 pixels in a box 20 high becomes
  // 10.
  float radius = sprite.shape == Sprite::Shape::Circle ? shortSide * 0.5f
                                                       : std::min(paint.px(sprite.radius), shortSide * 0.5f);
  gfx::DropShadow shadow;
  shadow.offset *= paint.scale;
  shadow.blur *= paint.scale;
  // The shadow fades with the shape, so a nearly transparent sprite does not leave a dark one
  // behind.
  shadow.color.a *= colour.a;
  switch (sprite.shape) {
    case Sprite::Shape::None:
      break;
    case Sprite::Shape::Ring:
      if (fill) {
        // The radius runs through the middle of the band, so the outer edge meets the rect: a
        // short side of 100 and a thickness of 10 give 45. An amount of 0.25 sweeps a quarter
        // turn, about 1.57 radians, negative when reversed. The fill's method is not looked at, so
        // a horizontal fill also sweeps a ring.
        paint.canvas.drawArc(centre, shortSide * 0.5f - paint.px(sprite.radius) * 0.5f, paint.px(sprite.radius),
                             fill->startAngle, (fill->reverse ? -1.0f : 1.0f) * fill->amount * 6.2831853f, colour);
      } else {
        paint.canvas.drawRing(centre, shortSide * 0.5f - paint.px(sprite.radius) * 0.5f, paint.px(sprite.radius),
                              colour);
      }
      break;
    case Sprite::Shape::Rounded:
    case Sprite::Shape::Circle:
      if (fill) {
        // A filled shape gets no shadow, even if the sprite asks for one, while the outline below
        // is drawn whole whatever the amount.
        paint.canvas.drawFilled(r, radius, colour, *fill);
      } else {
        paint.canvas.drawRoundedRect(r, radius, colour, sprite.shadow ? &shadow : nullptr);
      }
      if (sprite.outline > 0.0f) {
        // Only the tint's alpha reaches the outline, and likewise the glyph: both fade with the
        // image but keep their own colours.
        paint.canvas.drawRoundedRectOutline(r, radius, paint.px(sprite.outline),
                                            sprite.outlineColor * glm::vec4(1, 1, 1, tint.a));
      }
      break;
  }
  // Outside the switch, so a sprite with Shape::None can still show a glyph alone.
  if (!sprite.glyph.empty()) {
    paint.canvas.drawText(sprite.glyphFont, shortSide * sprite.glyphScale, sprite.glyph, r,
                          {gfx::HAlign::Centre, gfx::VAlign::Middle}, sprite.glyphColor * glm::vec4(1, 1, 1, tint.a));
  }
}

}  // namespace engine
