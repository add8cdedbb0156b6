// Every component type of the vehicle package, published to the runtime's type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerVehicleTypes(engine::TypeRegistry& types);
