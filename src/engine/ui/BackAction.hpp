// What the back key (Escape on a keyboard, a phone's back button) does on a screen: of the
// active objects carrying one, the one drawn on top runs its bindings. A panel closes itself
// this way; the screen's own, drawn first, goes back one screen.
#pragma once
#include <vector>

#include "engine/core/Binding.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class TypeRegistry;

class BackAction : public Component {
 public:
  std::vector<Binding> onBack;

  void run() const;
  static void describe(TypeRegistry& types);
};

}  // namespace engine
