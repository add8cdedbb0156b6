// levelcheck: checks level files for what the driving scene needs and whether a car can drive
// to every place the level sends it. Levels are read as the game reads them, by its template
// library and types, and held to the rules the game holds them to before playing one (src/levels),
// so the checker and the game refuse the same files with the same lines. One line per problem;
// exit 1 if any. Depends on the level rules and the game's runtime.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameRuntime.hpp"
#include "ReachMap.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/MeshLibrary.hpp"
#include "levels/LevelRules.hpp"

namespace {

namespace fs = std::filesystem;
using namespace levels;

const char* const usage =
    "usage: levelcheck [--content DIR] [--map DIR] LEVEL.json...\n"
    "  --content DIR  the content folder with templates/ and models/ (default: the one the file lies in)\n"
    "  --map DIR      also write DIR/<level>.png, the reachability grid seen from above\n";

// A level lies in <content>/templates/levels/: the content folder is above the "templates" folder.
std::string contentFolderOf(const std::string& file) {
  for (fs::path p = fs::absolute(file).parent_path(); p.has_parent_path() && p != p.parent_path();
       p = p.parent_path()) {
    if (p.filename() == "templates") return p.parent_path().string();
  }
  return "";
}

// The file's template name inside `content` ("levels/Level05"), or empty when it lies elsewhere:
// the game only plays levels from its content folder.
std::string templateNameOf(const std::string& file, const std::string& content) {
  // By the paths as given, not where links lead: a linked level is checked where the game finds it.
  const fs::path templates = fs::absolute(fs::path(content) / "templates").lexically_normal();
  const fs::path relative = fs::absolute(file).lexically_normal().lexically_relative(templates);
  if (relative.empty() || *relative.begin() == ".." || relative.extension() != ".json") return "";
  return relative.parent_path().empty() ? relative.stem().string() : (relative.parent_path() / relative.stem()).generic_string();
}

// What levels of one content folder are loaded with.
struct Content {
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::MeshLibrary> meshes;
};

// Checks one file and prints its lines; true when it passed.
bool checkFile(const std::string& file, const std::string& folder, const std::string& mapDir, Content& content) {
  const std::string name = fs::path(file).filename().string();
  const std::string templateName = templateNameOf(file, folder);
  if (templateName.empty()) {
    std::printf("%s: not inside %s/templates/, where the game finds its levels\n", name.c_str(),
                folder.empty() ? "a content folder's" : folder.c_str());
    return false;
  }
  std::vector<Problem> problems;
  const auto level = readLevel(*content.runtime, *content.meshes, templateName, problems);
  Summary summary;
  if (level) {
    ReachGrid grid;
    summary = checkLevel(*level, problems, mapDir.empty() ? nullptr : &grid);
    std::string error;
    if (!mapDir.empty() && grid.width > 0 &&
        !writeMap(grid, (fs::path(mapDir) / fs::path(file).stem()).string() + ".png", error)) {
      std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    }
  }
  for (const Problem& p : problems) std::printf("%s\n", problemLine(name, p).c_str());
  if (problems.empty()) std::printf("%s: ok (%s)\n", name.c_str(), describe(summary).c_str());
  return problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir, mapDir;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--content" || a == "--map") && i + 1 < argc) {
      (a == "--content" ? contentDir : mapDir) = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "levelcheck: unknown or incomplete option '%s'\n%s", a.c_str(), usage);
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  if (!mapDir.empty()) {
    std::error_code ec;
    fs::create_directories(mapDir, ec);
  }
  std::map<std::string, Content> contents;  // one a content folder
  bool passed = true;
  for (const std::string& file : files) {
    const std::string folder = contentDir.empty() ? contentFolderOf(file) : contentDir;
    Content& content = contents[folder];
    if (!content.runtime) {
      content.runtime = gameRuntime(folder);
      content.meshes = std::make_unique<engine::MeshLibrary>(folder);
    }
    passed = checkFile(file, folder, mapDir, content) && passed;
  }
  return passed ? 0 : 1;
}
