/*
 * Lets the first audio object of each name outlive scene changes and removes later ones, using a
 * map shared by all instances that awake() consults and fills.
 */
#include "driving/PersistentAudio.hpp"

#include <map>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace {
std::map<std::string, engine::Ref<PersistentAudio>>& survivors() {
  static std::map<std::string, engine::Ref<PersistentAudio>> byName;
  return byName;
}
}  // namespace

void PersistentAudio::awake() {
  // A new name creates an empty slot here, so the first arrival falls through to register itself.
  auto& slot = survivors()[gameObject().name()];
  if (PersistentAudio* earlier = slot.get(); earlier && earlier != this) {
    engine::log::info("Duplicated persistent audio '" + gameObject().name() + "' was removed.");
    gameObject().setActive(false);  // silent at once, gone at the end of the frame
    runtime().destroy(gameObject());
    return;
  }
  slot = engine::Ref<PersistentAudio>::to(this);
  runtime().dontDestroyOnLoad(gameObject());
}

void PersistentAudio::describe(engine::TypeRegistry& types) { types.add<PersistentAudio>("PersistentAudio"); }
