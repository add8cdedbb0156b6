// A drawn sprite with a tint, shown whole or cut by a horizontal or radial fill amount.
#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.hpp"

namespace engine {

class TypeRegistry;

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Radial };
  std::string sprite = "panel";
  glm::vec4 color{1.0f};
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::None;

  void paint(UiPaint& paint, const gfx::Rect& rect) override;
  static void describe(TypeRegistry& types);

 private:
  bool reportedMissing_ = false;
};

}  // namespace engine
