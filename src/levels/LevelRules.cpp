#include "levels/LevelRules.hpp"

#include <filesystem>
#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/MeshLibrary.hpp"

namespace levels {

Summary checkLevel(const Level& level, std::vector<Problem>& problems, ReachGrid* keep) {
  const Summary summary = checkContent(level, problems);
  // A grid over huge or broken numbers would say nothing true: those are refused on their own.
  if (!level.numbersRefused) checkReachability(level, problems, keep);
  return summary;
}

std::vector<std::string> refusalsOf(engine::Runtime& runtime, const std::string& name) {
  // The drawing's meshes when there is a drawing: the level's models are read once for both.
  std::unique_ptr<engine::MeshLibrary> own;
  engine::MeshLibrary* meshes = engine::Graphics::current() ? &engine::Graphics::current()->meshes() : nullptr;
  // Without a drawing, `own` holds a library made for this call, so `meshes` stays valid until the
  // return.
  if (!meshes) meshes = (own = std::make_unique<engine::MeshLibrary>(runtime.contentDir())).get();
  std::vector<Problem> problems;
  if (const auto level = readLevel(runtime, *meshes, name, problems)) checkLevel(*level, problems);
  std::vector<std::string> lines;
  const std::string file = std::filesystem::path(levelFile(runtime, name)).filename().string();
  for (const Problem& p : problems) lines.push_back(problemLine(file, p));
  return lines;
}

}  // namespace levels
