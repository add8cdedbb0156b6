// The arrow that shows the way: a glowing chevron on the ground a few metres ahead of the
// player's car, turned towards the bay to park in now, gone once the car is close enough to see
// the bay's own glow (or when no bay is shown). Its first child carries the picture. Depends on
// the car controller's handle to the player's car and the level's bays.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace guidance {

class BayArrow : public engine::Component {
 public:
  float ahead = 6.0f;      // metres from the car's middle to the arrow: clear of its bonnet
  float hideWithin = 7.0f; // metres from the bay at which the bay's glow takes over
  float height = 0.08f;    // above the ground, clear of the painted lines

  void lateUpdate() override;

  static void describe(engine::TypeRegistry& types);
};

}  // namespace guidance
