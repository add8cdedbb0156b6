// A scene file as the loader gets it: parsed, built into objects with the engine's and the
// game's component types, references resolved. Nothing wakes and nothing is drawn.
#include <memory>

#include "FuzzInputs.hpp"
#include "GameRuntime.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/data/JsonText.hpp"
#include "engine/data/ObjectBuilder.hpp"

namespace fuzz {

int objectBuilder(const std::uint8_t* data, std::size_t size) {
  static const auto runtime = [] {
    return gameRuntime(contentDir());
  }();
  try {
    const auto file = engine::parseJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    engine::LoadContext ctx(*runtime, runtime->templates(), "fuzz.json");
    engine::buildObjects(file, ctx);
  } catch (const engine::LoadError&) {
  }
  return 0;
}

}  // namespace fuzz
