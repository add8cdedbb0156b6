/*
 * Builds a runtime, registers the engine's component types and then the game's, and hands sole
 * ownership to the caller.
 */
#include "GameRuntime.hpp"

#include "GameTypes.hpp"
#include "engine/app/App.hpp"
#include "engine/core/Runtime.hpp"

std::unique_ptr<engine::Runtime> gameRuntime(const std::string& contentDir, std::uint64_t seed) {
  auto runtime = std::make_unique<engine::Runtime>(contentDir, seed);
  engine::registerEngineTypes(*runtime);
  registerGameTypes(*runtime);
  return runtime;
}
