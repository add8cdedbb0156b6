// A short line for the start of a level's drive (how to steer, reverse, hold a bay), on the
// level's root; the head-up display's DriveHint shows it.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace guidance {

class LevelHint : public engine::Component {
 public:
  std::string text;

  static void describe(engine::TypeRegistry& types);
};

}  // namespace guidance
