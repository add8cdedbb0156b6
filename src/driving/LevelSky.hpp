// A level's own sky and sunlight: night levels darken the sky and dim the sun, which belong to
// the driving scene and the car's camera rather than to the level (shadows stay the player's
// setting). Applied to the scene's "Sun" at start and to the camera tagged "PlayerCam" once the
// player's car brings one; then it rests.
#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class LevelSky : public engine::Component {
 public:
  glm::vec4 zenithColor{0.32f, 0.56f, 0.92f, 1.0f};
  glm::vec4 horizonColor{0.80f, 0.89f, 0.97f, 1.0f};
  glm::vec4 sunColor{1.0f, 0.97f, 0.9f, 1.0f};
  float sunIntensity = 1.0f;
  glm::vec4 ambient{0.38f, 0.4f, 0.45f, 1.0f};

  void start() override;
  void lateUpdate() override;

  static void describe(engine::TypeRegistry& types);
};
