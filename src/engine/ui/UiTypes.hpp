// The UI's component types, published to the runtime.
#pragma once

namespace engine {
class TypeRegistry;
void registerUiTypes(TypeRegistry& types);
}  // namespace engine
