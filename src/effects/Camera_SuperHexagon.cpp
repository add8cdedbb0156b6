/*
 * Redraws a camera image through a shader once per rendered frame. start looks the shader up and
 * disables the component when nothing can be drawn. Each onRenderImage call then advances the
 * clock, writes the clock and the public settings into a material built on demand, and copies
 * source to destination through it.
 */
#include "effects/Camera_SuperHexagon.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/core/TypeRegistry.hpp"

using engine::Graphics;

void Camera_SuperHexagon::start() {
  Graphics* graphics = Graphics::current();
  SCShader = graphics && graphics->shaders() ? graphics->shaders()->findDeferred("Super_Hexagon") : nullptr;
  // Image effects need a drawing device; without one the camera image is left alone.
  if (!graphics || !graphics->canDraw()) setEnabled(false);
}

// The next call of material() builds a new one from SCShader, so dropping it here loses no
// settings: they live in the fields.
void Camera_SuperHexagon::onDisable() { SCMaterial.reset(); }

engine::gfx::Material& Camera_SuperHexagon::material() {
  if (!SCMaterial) SCMaterial = std::make_shared<engine::gfx::Material>(SCShader);
  return *SCMaterial;
}

void Camera_SuperHexagon::advanceClock(float seconds) {
  TimeX += seconds;
  if (TimeX > 100.0f) TimeX = 0.0f;
}

void Camera_SuperHexagon::pushParameters(int width, int height) {
  auto& m = material();
  m.setFloat("_TimeX", TimeX);
  m.setFloat("_Value", HexaSize);
  m.setFloat("_PositionX", center.x);
  m.setFloat("_PositionY", center.y);
  m.setFloat("_Radius", Radius);
  m.setFloat("_BorderSize", borderSize);
  m.setColor("_BorderColor", borderColor);
  m.setColor("_HexaColor", hexaColor);
  m.setFloat("_AlphaHexa", alphaHexa);
  m.setFloat("_SpotSize", spotSize);
  m.setVector("_ScreenResolution", {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f});
}

void Camera_SuperHexagon::onRenderImage(engine::gfx::Renderer& renderer, const engine::gfx::RenderTarget& source,
                                        engine::gfx::RenderTarget* destination) {
  // Without a shader the image is still copied unchanged, so the destination does not go without a
  // picture.
  if (!SCShader) {
    renderer.blit(&source, destination, nullptr);
    return;
  }
  advanceClock(runtime().time().deltaTime);
  // Must come before the blit: it creates the material when there is none, and the blit reads
  // SCMaterial directly.
  pushParameters(source.width(), source.height());
  renderer.blit(&source, destination, SCMaterial.get());
}

void Camera_SuperHexagon::describe(engine::TypeRegistry& types) {
  types.add<Camera_SuperHexagon>("Camera_SuperHexagon")
      .field("_AlphaHexa", &Camera_SuperHexagon::alphaHexa)
      .field("HexaSize", &Camera_SuperHexagon::HexaSize)
      .field("_BorderSize", &Camera_SuperHexagon::borderSize)
      .field("_BorderColor", &Camera_SuperHexagon::borderColor)
      .field("_HexaColor", &Camera_SuperHexagon::hexaColor)
      .field("_SpotSize", &Camera_SuperHexagon::spotSize)
      .field("center", &Camera_SuperHexagon::center)
      .field("Radius", &Camera_SuperHexagon::Radius);
}
