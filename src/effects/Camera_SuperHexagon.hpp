// A full-screen hexagon-grid effect on a camera: after the camera draws, its image is redrawn
// through the "Super_Hexagon" shader with an animation clock and the hexagon parameters.
#pragma once
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/graphics/ImageEffect.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Shader.hpp"

namespace engine {
class TypeRegistry;
}

class Camera_SuperHexagon : public engine::Component, public engine::ImageEffect {
 public:
  std::shared_ptr<engine::gfx::Shader> SCShader;
  float alphaHexa = 1.0f;  // 0 to 1
  float HexaSize = 2.5f;    // 0.2 to 10
  float borderSize = 1.0f;
  glm::vec4 borderColor{0.75f, 0.75f, 1.0f, 1.0f};
  glm::vec4 hexaColor{0.0f, 0.5f, 1.0f, 1.0f};
  float spotSize = 2.5f;
  glm::vec2 center{0.5f, 0.5f};
  float Radius = 0.25f;

  void start() override;
  void onDisable() override;
  void onRenderImage(engine::gfx::Renderer& renderer, const engine::gfx::RenderTarget& source,
                     engine::gfx::RenderTarget* destination) override;

  // The run-time material, made from SCShader on first use.
  engine::gfx::Material& material();
  bool hasMaterial() const { return SCMaterial != nullptr; }
  float clock() const { return TimeX; }
  // Adds a frame's time to the clock; past 100 it starts again at 0 (the excess is dropped).
  void advanceClock(float seconds);
  // Pushes every parameter for an image of this size, in the shader's order.
  void pushParameters(int width, int height);

  static void describe(engine::TypeRegistry& types);

 private:
  float TimeX = 1.0f;
  std::shared_ptr<engine::gfx::Material> SCMaterial;
};
