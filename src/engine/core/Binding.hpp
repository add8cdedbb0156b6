// A control's call into a component handler, written in scene files as
// {"target": "path", "call": "Component.handler", "arg": 3}.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;

struct Binding {
  Ref<GameObject> target;
  std::string component;
  std::string handler;
  std::optional<int> arg;

  // Runs the handler under the runtime's guard; a removed target is logged, not followed.
  void invoke() const;
  std::string describe() const;
};

}  // namespace engine
