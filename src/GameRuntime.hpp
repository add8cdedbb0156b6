// A runtime that knows every component type of the engine and the game, for what builds one outside
// the app: the level checker, benchmarks and tests. Scenes and systems are the caller's to add.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

std::unique_ptr<engine::Runtime> gameRuntime(const std::string& contentDir, std::uint64_t seed = 1);
