// levelcheck: checks level files for what the driving scene needs and whether a car can drive
// to every place the level sends it. Levels are loaded by the game's own loader and types, so a
// file the game would refuse is refused here with the game's message. One line per problem;
// exit 1 if any. Depends on the checks and the game's types.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContentChecks.hpp"
#include "LevelTree.hpp"
#include "ReachMap.hpp"
#include "Reachability.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/MeshLibrary.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine::levelcheck;

const char* const usage =
    "usage: levelcheck [--content DIR] [--map DIR] LEVEL.json...\n"
    "  --content DIR  the content folder with templates/ and models/ (default: the one the file lies in)\n"
    "  --map DIR      also write DIR/<level>.png, the reachability grid seen from above\n";

// A level lies in <content>/templates/levels/: the content folder is above the "templates" folder.
std::string contentFolderOf(const std::string& file) {
  for (fs::path p = fs::absolute(file).parent_path(); p.has_parent_path() && p != p.parent_path(); p = p.parent_path()) {
    if (p.filename() == "templates") return p.parent_path().string();
  }
  return "";
}

// Checks one file and prints its lines; true when it passed.
// What levels of one content folder are loaded with.
struct Content {
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::MeshLibrary> meshes;
};

bool checkFile(const std::string& file, const std::string& mapDir, Content& content) {
  std::vector<Problem> problems;
  const std::string name = fs::path(file).filename().string();
  const auto level = readLevel(file, *content.runtime, *content.meshes, problems);
  Summary summary;
  if (level) {
    summary = checkContent(*level, problems);
    ReachGrid grid;
    checkReachability(*level, problems, mapDir.empty() ? nullptr : &grid);
    std::string error;
    if (!mapDir.empty() && grid.width > 0 &&
        !writeMap(grid, (fs::path(mapDir) / fs::path(file).stem()).string() + ".png", error)) {
      std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    }
  }
  for (const Problem& p : problems) {
    std::printf("%s: %s%s\n", name.c_str(), p.path.empty() ? "" : (p.path + ": ").c_str(), p.message.c_str());
  }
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
      content.runtime = levelRuntime(folder);
      content.meshes = std::make_unique<engine::MeshLibrary>(folder);
    }
    passed = checkFile(file, mapDir, content) && passed;
  }
  return passed ? 0 : 1;
}
