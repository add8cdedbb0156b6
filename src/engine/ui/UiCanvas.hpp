// The root of a UI tree: laid out over the whole screen in reference units and drawn above
// the 3D view, canvases with a higher order on top.
#pragma once
#include "engine/core/Component.hpp"

namespace engine {

class TypeRegistry;

class UiCanvas : public Component {
 public:
  int sortOrder = 0;
  static void describe(TypeRegistry& types);
};

}  // namespace engine
