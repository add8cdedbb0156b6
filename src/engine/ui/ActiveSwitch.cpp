/*
 * Makes changing the active state of the object in target available to scene data as named
 * handlers; Toggle sets the opposite of what activeSelf reports.
 */
#include "engine/ui/ActiveSwitch.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

void ActiveSwitch::Show() { target->setActive(true); }
void ActiveSwitch::Hide() { target->setActive(false); }
void ActiveSwitch::Toggle() { target->setActive(!target->activeSelf()); }

void ActiveSwitch::describe(TypeRegistry& types) {
  types.add<ActiveSwitch>("ActiveSwitch")
      .field("target", &ActiveSwitch::target)
      .handler("Show", &ActiveSwitch::Show)
      .handler("Hide", &ActiveSwitch::Hide)
      .handler("Toggle", &ActiveSwitch::Toggle);
}

}  // namespace engine
