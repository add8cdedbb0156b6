// A HUD area behind the driving controls that takes drags where no control is and turns the
// orbit camera with them. Give it a RectTransform over the whole screen and put it first on the
// canvas, so every control lies above it. Depends on the orbit camera and the engine's UI.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class CameraDragArea : public engine::Component, public engine::PointerTarget {
 public:
  void pointerDrag(const engine::PointerEvent& e) override;
  static void describe(engine::TypeRegistry& types);
};

}  // namespace vehicle
