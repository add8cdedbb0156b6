// A one-off effect: the object swells from `startScale` to `endScale` and shrinks away over
// `duration` seconds, then removes itself (the crash burst at a contact point).
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class Burst : public engine::Component {
 public:
  float duration = 0.6f;
  float startScale = 0.3f;
  float endScale = 1.4f;

  void awake() override;
  void update() override;

  static void describe(engine::TypeRegistry& types);

 private:
  float age_ = 0.0f;
};
