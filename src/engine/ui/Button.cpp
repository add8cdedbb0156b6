#include "engine/ui/Button.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

bool Button::press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const auto& binding : std::vector(onClick)) binding.invoke();
  return true;
}

void Button::describe(TypeRegistry& types) {
  types.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace engine
