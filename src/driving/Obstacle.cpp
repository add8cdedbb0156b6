/*
 * Words an obstacle for the failure panel by climbing from the struck part to the nearest ancestor
 * with a non-empty label, else the default.
 */
#include "driving/Obstacle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

std::string Obstacle::kindOf(const engine::GameObject& part) {
  for (const engine::GameObject* o = &part; o; o = o->parent()) {
    if (const auto* label = o->getComponent<Obstacle>(); label && !label->kind.empty()) return label->kind;
  }
  return Obstacle{}.kind;
}

void Obstacle::describe(engine::TypeRegistry& types) { types.add<Obstacle>("Obstacle").field("kind", &Obstacle::kind); }
