// A camera: perspective view from its object, a rendering path, sky and fog.
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class TypeRegistry;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f, farClip = 600.0f;
  int depth = 0;  // cameras draw in rising depth
  gfx::RenderPath renderingPath = gfx::RenderPath::PerPixel;
  glm::vec4 zenithColor{0.32f, 0.56f, 0.92f, 1.0f};
  glm::vec4 horizonColor{0.80f, 0.89f, 0.97f, 1.0f};
  float fogStart = 60.0f, fogEnd = 260.0f;

  gfx::CameraParams params(float aspect) const;
  // The project's default path (per-pixel with shadows) and the vertex-lit one.
  static constexpr gfx::RenderPath defaultPath = gfx::RenderPath::PerPixel;

  static void describe(TypeRegistry& types);
};

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float shadowStrength = 0.5f;
  glm::vec4 ambient{0.38f, 0.4f, 0.45f, 1.0f};

  gfx::LightParams params() const;
  static void describe(TypeRegistry& types);
};

}  // namespace engine
