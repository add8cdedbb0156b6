// The physics components, published to the runtime.
#pragma once

namespace engine {
class TypeRegistry;
void registerDynamicsTypes(TypeRegistry& types);
}  // namespace engine
