// Keeps a scenery prop turning: x, y, z degrees per frame about its own axes.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class rotate : public engine::Component {
 public:
  float x = 0.0f, y = 0.0f, z = 0.0f;

  // Per frame, not per second: the turning speed follows the frame rate.
  void update() override;

  static void describe(engine::TypeRegistry& types);
};
