// What an obstacle is, in the words the failure panel uses ("a parked car", "a cone"): a label on
// the root of each solid body tagged "hurdle". Depends on the engine's objects only.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class Obstacle : public engine::Component {
 public:
  std::string kind = "an obstacle";

  // The kind of the obstacle that `part` belongs to (itself or an ancestor carries the label);
  // "an obstacle" when none does.
  static std::string kindOf(const engine::GameObject& part);

  static void describe(engine::TypeRegistry& types);
};
