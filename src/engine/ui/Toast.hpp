// A short message that shows for a few seconds and goes by itself: a tap on a locked level
// says how it opens. The message goes into the Text on the object or its first child.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {

class TypeRegistry;

class Toast : public Component {
 public:
  float seconds = 2.5f;

  // Shows `message` (again from the start if it is up already).
  void show(const std::string& message);
  void update() override;
  static void describe(TypeRegistry& types);

 private:
  double hideAt_ = 0.0;
};

}  // namespace engine
