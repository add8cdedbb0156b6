/*
 * Invokes the onBack bindings in order, from a copy, so a binding may change the list meanwhile.
 */
#include "engine/ui/BackAction.hpp"

#include "engine/core/TypeRegistry.hpp"

namespace engine {

void BackAction::run() const {
  for (const auto& binding : std::vector(onBack)) binding.invoke();
}

void BackAction::describe(TypeRegistry& types) { types.add<BackAction>("BackAction").field("onBack", &BackAction::onBack); }

}  // namespace engine
