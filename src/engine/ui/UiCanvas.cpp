/*
 * Registers the canvas type as "Canvas", with sortOrder as its field.
 */
#include "engine/ui/UiCanvas.hpp"

#include "engine/core/TypeRegistry.hpp"

namespace engine {

void UiCanvas::describe(TypeRegistry& types) { types.add<UiCanvas>("Canvas").field("sortOrder", &UiCanvas::sortOrder); }

}  // namespace engine
