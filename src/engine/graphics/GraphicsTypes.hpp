// The drawing components, published to the runtime.
#pragma once

namespace engine {
class TypeRegistry;
void registerGraphicsTypes(TypeRegistry& types);
}  // namespace engine
