// The sound recipes file: parsed and every clip read, with `from` chains merged.
#include <cstdlib>

#include "FuzzInputs.hpp"
#include "engine/audio/ClipRecipe.hpp"

namespace fuzz {

int soundRecipes(const std::uint8_t* data, std::size_t size) {
  std::vector<engine::audio::ClipRecipe> clips;
  std::string error;
  if (!engine::audio::parseRecipes(std::string(reinterpret_cast<const char*>(data), size), "recipes.json", clips, error) &&
      error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}

}  // namespace fuzz
