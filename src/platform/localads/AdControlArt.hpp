// The look of an ad's own controls: the countdown ring that turns into the close cross, the
// Skip pill, the action button, the two buttons and card of the skip warning.
#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.hpp"

namespace engine {
class TypeRegistry;
}

namespace platform::localads {

class AdControlArt : public engine::Graphic {
 public:
  enum class Style { Countdown, Close, Skip, Action, Primary, Secondary, Shade, Dialog };
  Style style = Style::Close;
  std::string label;
  std::string detail;                 // the dialog's second line
  glm::vec4 accent{1.0f, 0.55f, 0.1f, 1.0f};
  float fraction = 0.0f;              // the countdown's part gone
  int seconds = 0;                    // the countdown's number

  void paint(engine::UiPaint& paint, const engine::gfx::Rect& rect) override;
  static void describe(engine::TypeRegistry& types);
};

}  // namespace platform::localads
