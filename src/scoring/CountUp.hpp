// A coin figure on an outcome panel that counts up from 0 to what was earned, easing out, and
// plays the scene's cash sound (an object "CashSound", if the scene has one) when it gets there,
// if there was anything to count.
// Only the figure counts: the coins are paid when they are earned.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace scoring {

class CountUp : public engine::Component {
 public:
  float seconds = 1.0f;
  std::string prefix = "+";

  void countTo(int value);
  void update() override;
  bool counting() const { return counting_; }

  static void describe(engine::TypeRegistry& types);

 private:
  void showValue(int value);
  int target_ = 0;
  float clock_ = 0.0f;
  bool counting_ = false;
};

}  // namespace scoring
