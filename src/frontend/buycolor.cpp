/*
 * Derives the swatch's lock state from the store at start, replacing whatever Locked held before;
 * only a stored 1 counts as bought, so a 2 is logged and stays locked.
 */
#include "frontend/buycolor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/store/ProgressStore.hpp"

void buycolor::start() {
  const int bought = engine::prefs::getInt(Unlock);
  if (bought != 0 && bought != 1) {
    engine::log::error("BodyShop: stored \"" + Unlock + "\" " + std::to_string(bought) +
                       " is neither 0 nor 1; the colour counts as not bought");
  }
  Locked = bought != 1;
  if (!Locked) unlocking();
}

// Hides the overlay only; Locked and the stored value are left to the caller.
void buycolor::unlocking() { gameObject().child(0).setActive(false); }

void buycolor::describe(engine::TypeRegistry& types) {
  types.add<buycolor>("buycolor")
      .field("Locked", &buycolor::Locked)
      .field("price", &buycolor::price)
      .field("Unlock", &buycolor::Unlock)
      .handler("unlocking", &buycolor::unlocking);
}
