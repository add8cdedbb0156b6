// A short shake of the view on a crash: the camera object jitters about its rest place inside
// its rig, fading out, while the rig goes on placing itself.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class CameraShake : public engine::Component {
 public:
  float duration = 0.35f;  // seconds
  float amplitude = 0.12f;  // metres at the start

  void awake() override;
  void lateUpdate() override;
  void shake();

  static void describe(engine::TypeRegistry& types);

 private:
  glm::vec3 rest_{0.0f};
  float left_ = 0.0f;
};
