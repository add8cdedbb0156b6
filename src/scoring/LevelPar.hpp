// The par time of a level, on the level's root: the game seconds from the start of the drive to
// the last bay parked that the autopilot needs (the median over the cars). The time star allows
// par plus the margin of StarRating.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace scoring {

class LevelPar : public engine::Component {
 public:
  float seconds = 0.0f;

  static void describe(engine::TypeRegistry& types);
};

}  // namespace scoring
