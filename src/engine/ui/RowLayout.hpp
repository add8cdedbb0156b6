// Lines up the active children of a UI object side by side, `spacing` apart, the row centred
// in the object: the bay marks under the gauge, however many bays a level has.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/render/Canvas.hpp"

namespace engine {

class TypeRegistry;

class RowLayout : public Component {
 public:
  float spacing = 8.0f;  // reference units between neighbours

  // Places the children before they are laid out inside `own`.
  void arrange(const gfx::Rect& own);
  static void describe(TypeRegistry& types);
};

}  // namespace engine
