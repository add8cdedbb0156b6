// A car's name and figures on the car-selection screen: the card shows while its car does.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class CarCard : public engine::Component {
 public:
  engine::Ref<engine::GameObject> card;

  void onEnable() override;
  void onDisable() override;
  static void describe(engine::TypeRegistry& types);
};
