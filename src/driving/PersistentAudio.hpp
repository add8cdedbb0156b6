// Keeps its audio object alive across scene changes. One copy per object name survives:
// revisiting the scene that holds it removes the newcomer, so the sound never doubles.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class PersistentAudio : public engine::Component {
 public:
  void awake() override;

  static void describe(engine::TypeRegistry& types);
};
