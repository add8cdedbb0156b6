// One colour swatch of the paint shop: its price, the progress key that says it is bought,
// and its lock overlay (child 0).
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

class buycolor : public engine::Component {
 public:
  bool Locked = true;
  int price = 0;
  std::string Unlock;

  void start() override;
  void unlocking();

  static void describe(engine::TypeRegistry& types);
};
