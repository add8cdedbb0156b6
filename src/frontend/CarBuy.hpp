// What a car of car selection costs: set on each car object in the scene.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class CarBuy : public engine::Component {
 public:
  int price = 0;
  static void describe(engine::TypeRegistry& types);
};
