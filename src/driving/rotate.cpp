/*
 * Turns its object by the fixed x, y, z angles at each update, and skips the call when all three
 * are zero.
 */
#include "driving/rotate.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

void rotate::update() {
  if (x != 0.0f || y != 0.0f || z != 0.0f) gameObject().rotateLocal({x, y, z});
}

void rotate::describe(engine::TypeRegistry& types) {
  types.add<rotate>("rotate").field("x", &rotate::x).field("y", &rotate::y).field("z", &rotate::z);
}
