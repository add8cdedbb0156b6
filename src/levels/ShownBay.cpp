/*
 * Searches the live scene on each call and stores nothing, so the answer follows the bays as they
 * switch; null means no group or no active child.
 */
#include "levels/ShownBay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

namespace levels {

engine::GameObject* shownBay(const engine::Runtime& runtime) {
  engine::GameObject* group = runtime.find("TotalParkings");
  if (!group) return nullptr;
  for (const auto& c : group->children()) {
    if (c->activeInHierarchy() && !c->removed()) return c.get();
  }
  return nullptr;
}

bool backInOnly(const engine::GameObject& bay) { return bay.findChild("ReverseMark") != nullptr; }

}  // namespace levels
