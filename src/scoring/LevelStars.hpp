// The three small stars of a level button in level selection, from the best rating stored for
// its level. Its children are the three star glyphs (Texts); locked levels keep it hidden.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace scoring {

class LevelStars : public engine::Component {
 public:
  int level = 0;

  void onEnable() override;

  static void describe(engine::TypeRegistry& types);
};

}  // namespace scoring
