// The sound components, published to the runtime.
#pragma once

namespace engine {
class TypeRegistry;
void registerSoundTypes(TypeRegistry& types);
}  // namespace engine
