// The start scene: waits `time` seconds, then opens the main menu.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class splash : public engine::Component {
 public:
  float time = 0.0f;

  void start() override;
  void loadlevel();

  static void describe(engine::TypeRegistry& types);
};
