/*
 * Tints one object with the analyser's colour. start takes the analyser from its shared slot and
 * gives the material its base colour; each update then mixes the two into color and writes that to
 * the material, with the emission set from color or to black.
 */
#include "effects/GetColorFree.hpp"

#include <algorithm>

#include "effects/MusicAnalyzerFree.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/core/TypeRegistry.hpp"

void GetColorFree::start() {
  // Read once, so the analyser's awake must have filled the slot by now.
  analyzer = MusicAnalyzerFree::instance;
  analyzer.setLabel("GetColorFree.analyzer");
  material = gameObject().requireComponent<engine::MeshRenderer>().instance();
  material->setColor("_Color", basicsColor);
}

void GetColorFree::update() {
  // Without an analyser in the scene the material keeps its base colour.
  if (!analyzer || !material) return;
  GetColorUpdate();
  if (isEmissive) {
    GetEmissiveColorUpdate();
  } else {
    GetNoEmissiveColorUpdate();
  }
}

void GetColorFree::GetColorUpdate() {
  newColor = analyzer->GetColor() + basicsColor;
  if (useRed && newColor.r > 1.0f) newColor.r = 1.0f;
  if (useGreen) newColor.g = std::clamp(newColor.g, 0.0f, 1.0f);
  if (useBlue) newColor.b = std::clamp(newColor.b, 0.0f, 1.0f);
  // A channel switched off keeps its earlier value in color, which begins at 0, not at the base
  // colour. With base 0.5 and music 0.8, a used channel gives 1.3, capped at 1.
  color = {useRed ? newColor.r : color.r, useGreen ? newColor.g : color.g, useBlue ? newColor.b : color.b, 1.0f};
  material->setColor("_Color", color);
}

void GetColorFree::GetEmissiveColorUpdate() { material->setColor("_EmissionColor", color); }

void GetColorFree::GetNoEmissiveColorUpdate() { material->setColor("_EmissionColor", {0.0f, 0.0f, 0.0f, 1.0f}); }

void GetColorFree::describe(engine::TypeRegistry& types) {
  types.add<GetColorFree>("GetColorFree")
      .field("basicsColor", &GetColorFree::basicsColor)
      .field("isEmissive", &GetColorFree::isEmissive)
      .field("useRed", &GetColorFree::useRed)
      .field("useGreen", &GetColorFree::useGreen)
      .field("useBlue", &GetColorFree::useBlue);
}
