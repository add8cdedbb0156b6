// A pressable control: runs its click bindings when tapped while interactable.
#pragma once
#include <vector>

#include "engine/core/Binding.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class TypeRegistry;

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;

  // A tap that reached this control; ignored unless it is active and interactable.
  bool press();

  static void describe(TypeRegistry& types);
};

}  // namespace engine
