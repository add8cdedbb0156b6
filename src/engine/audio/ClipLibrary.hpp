// The game's clips by name, synthesised from recipe files at start. Depends on ClipRecipe,
// Synthesizer and Clip.
#pragma once

#include "engine/audio/Clip.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class ClipLibrary {
 public:
  // Synthesises every valid clip of the file, replacing clips of the same name. Each bad clip
  // adds a line to `error` naming the file, the clip and the field; the others still load.
  // True when the file was read and every clip in it was valid.
  bool loadRecipes(const std::string& path, std::string& error);
  // The same from text; `origin` names it in errors.
  bool loadRecipeText(const std::string& text, const std::string& origin, std::string& error);

  // The clip, or nullptr when there is none of that name.
  std::shared_ptr<const Clip> find(const std::string& name) const;
  // Sorted.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::shared_ptr<const Clip>> clips_;
};

}  // namespace engine::audio
