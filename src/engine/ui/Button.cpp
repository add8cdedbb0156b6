/*
 * Counts the fingers holding the control and, when one lifts over it, runs one of two binding
 * lists, chosen by whether it is interactable at that moment.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

bool Button::press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Loops over a copy, so a binding may change onClick while it runs.
  for (const auto& binding : std::vector(onClick)) binding.invoke();
  return true;
}

void Button::pointerUp(const PointerEvent&, bool inside) {
  // onDisable may have cleared the count already, so it stops at zero.
  if (pressedBy_ > 0) --pressedBy_;
  if (!inside || !isActiveAndEnabled()) return;
  if (interactable) {
    press();
  } else {
    for (const auto& binding : std::vector(onRefused)) binding.invoke();
  }
}

void Button::pointerCancel() {
  if (pressedBy_ > 0) --pressedBy_;
}

void Button::describe(TypeRegistry& types) {
  types.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onRefused", &Button::onRefused)
      .field("mainAction", &Button::mainAction);
}

}  // namespace engine
