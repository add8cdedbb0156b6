// Every component type of the game, published to the runtime's type registry.
#pragma once

namespace engine {
class Runtime;
}

void registerGameTypes(engine::Runtime& runtime);
