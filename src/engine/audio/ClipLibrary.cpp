// Loading of recipe files into synthesised clips. Depends on ClipRecipe and Synthesizer.
#include "engine/audio/ClipLibrary.hpp"

#include "engine/audio/ClipRecipe.hpp"
#include "engine/audio/Synthesizer.hpp"
#include "engine/core/FanOut.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine::audio {

bool ClipLibrary::loadRecipes(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error += (error.empty() ? "" : "\n") + path + ": cannot read the file";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return loadRecipeText(text.str(), path, error);
}

bool ClipLibrary::loadRecipeText(const std::string& text, const std::string& origin, std::string& error) {
  std::vector<ClipRecipe> recipes;
  const bool ok = parseRecipes(text, origin, recipes, error);
  // Synthesis is most of the start-up cost of sound; a few threads cut it several times.
  for (Clip& clip : synthesizeAll(recipes, fanOutWidth())) {
    const std::string name = clip.name();
    clips_[name] = std::make_shared<const Clip>(std::move(clip));
  }
  return ok;
}

std::shared_ptr<const Clip> ClipLibrary::find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace engine::audio
