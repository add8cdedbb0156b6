// Shows, hides or toggles another object: the wiring of a screen's own panels and tabs.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {

class GameObject;
class TypeRegistry;

class ActiveSwitch : public Component {
 public:
  Ref<GameObject> target;

  void Show();
  void Hide();
  void Toggle();

  static void describe(TypeRegistry& types);
};

}  // namespace engine
