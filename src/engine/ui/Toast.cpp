/*
 * Puts a message into a Text, sets the time to go and switches its own object on; update switches
 * it off once the runtime's clock reaches that time.
 */
#include "engine/ui/Toast.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void Toast::show(const std::string& message) {
  Text* text = gameObject().getComponent<Text>();
  if (!text && gameObject().childCount() > 0) text = gameObject().child(0).getComponent<Text>();
  if (text) text->text = message;
  // Set before the object is activated, so update does not meet an old time.
  hideAt_ = runtime().time().time + seconds;
  gameObject().setActive(true);
}

void Toast::update() {
  if (runtime().time().time >= hideAt_) gameObject().setActive(false);
}

void Toast::describe(TypeRegistry& types) { types.add<Toast>("Toast").field("seconds", &Toast::seconds); }

}  // namespace engine
