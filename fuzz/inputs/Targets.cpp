#include <filesystem>
#include <random>

#include "FuzzInputs.hpp"
#include "engine/core/Log.hpp"

namespace fuzz {
namespace {
std::string& content() {
  static std::string dir = "content";
  return dir;
}
}  // namespace

void useContent(const std::string& contentDir) {
  content() = contentDir;
  engine::log::setEcho(false);  // refusals are expected by the million
}

const std::string& contentDir() { return content(); }

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"object_builder", objectBuilder, {"content/scenes", "content/templates"}},
      {"template_loader", templateLoader, {"content/templates"}},
      {"model_loader", modelLoader, {"content/models"}},
      {"script_parser", scriptParser, {"tests/scripts"}},
      {"store_opener", storeOpener, {}},  // seeds are stores the game writes: scripts/fuzz makes them
      {"store_snapshot", storeSnapshot, {}},  // the same, each with its -wal
      {"sound_recipes", soundRecipes, {"content/sounds"}},
  };
  return all;
}

const Target* findTarget(const std::string& name) {
  for (const auto& t : targets()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

namespace {
// Made on first use, removed when the process ends normally.
struct Scratch {
  Scratch() {
    std::random_device rd;
    path = (std::filesystem::temp_directory_path() / ("carpark-fuzz-" + std::to_string(rd()) + std::to_string(rd())))
               .string();
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    // The error code keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};
}  // namespace

std::string scratch(const std::string& target) {
  // Static, so the targets get subfolders of one random folder and its destructor clears them
  // together.
  static const Scratch process;
  const std::string dir = process.path + "/" + target;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace fuzz
