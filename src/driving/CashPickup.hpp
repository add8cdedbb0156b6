// A cash pickup: draws its coin value when it wakes, 5 to 50 in steps of 5, with at most one
// value of 25 or more in a spawn batch (the token "MVCash"). The player car collects it by
// driving through its trigger; its coin shows the value it carries.
#pragma once
#include <array>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class CashPickup : public engine::Component {
 public:
  static constexpr int bigValue = 25;

  int Reward = 0;
  std::array<int, 10> cash{};

  void awake() override;
  void RandomRun();

  static void describe(engine::TypeRegistry& types);

 private:
  void showValue();
};
