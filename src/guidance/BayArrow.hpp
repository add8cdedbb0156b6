// The arrow that shows the way: a glowing chevron floating a few metres ahead of the player's
// car, turned towards the bay to park in now (and still in front of the car when the bay is behind),
// leaning back so the follow view sees its face; gone once the car is close enough to see the bay's
// own glow (or when no bay is shown). Its first child carries the picture. Depends on the car
// controller's handle to the player's car and the level's bays.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace guidance {

class BayArrow : public engine::Component {
 public:
  float ahead = 9.5f;      // metres from the car's middle to the arrow: clear of its roof in the follow view
  float hideWithin = 7.0f; // metres from the bay at which the bay's glow takes over
  float height = 0.9f;     // above the ground: it floats over the painted lines it would look like
  float tilt = 55.0f;      // degrees its tip is lifted from flat, so it does not vanish edge-on
  float offAxis = 35.0f;   // degrees from the car's heading the arrow may stand, so the camera sees it
  float bob = 0.12f;       // metres up and down, once a second, so it reads as a sign, not paint

  void lateUpdate() override;

  static void describe(engine::TypeRegistry& types);
};

}  // namespace guidance
