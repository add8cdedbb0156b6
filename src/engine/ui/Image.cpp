/*
 * Looks its sprite up by name at each paint and hands it to the sprite drawing with the tint
 * multiplied in, whole or cut by a fill.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiPaint.hpp"

namespace engine {

void Image::paint(UiPaint& paint, const gfx::Rect& rect) {
  const Sprite* s = paint.sprites.find(sprite);
  if (!s) {
    // The flag keeps a missing name to one log entry per image, however often it is painted.
    if (!reportedMissing_) log::error("image '" + gameObject().path() + "': no sprite named '" + sprite + "'");
    reportedMissing_ = true;
    static const Sprite plain;
    // A default Sprite stands in, a rounded box that still takes this image's colour.
    s = &plain;
  }
  if (fillMethod == FillMethod::None) {
    SpriteLibrary::draw(paint, *s, rect, color * paint.tint);
    return;
  }
  gfx::Fill fill;
  fill.method = fillMethod == FillMethod::Radial ? gfx::Fill::Method::Radial : gfx::Fill::Method::Horizontal;
  // Amounts outside 0 to 1 are held at the ends: 1.3 is passed on as 1.
  fill.amount = std::clamp(fillAmount, 0.0f, 1.0f);
  SpriteLibrary::draw(paint, *s, rect, color * paint.tint, &fill);
}

void Image::describe(TypeRegistry& types) {
  types.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("raycastTarget", &Image::raycastTarget)
      .choice("fillMethod", &Image::fillMethod,
              {{"none", FillMethod::None}, {"horizontal", FillMethod::Horizontal}, {"radial", FillMethod::Radial}});
}

}  // namespace engine
