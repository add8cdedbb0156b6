// Template files as a modder could leave them: the input is up to three files "A", "B" and
// "C" (split at lines "----") that may copy each other in; template "A" is loaded and checked.
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzInputs.hpp"
#include "GameRuntime.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/data/Template.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace fuzz {

int templateLoader(const std::uint8_t* data, std::size_t size) {
  static std::string dir;
  static const auto runtime = [] {
    dir = scratch("template_loader");
    return gameRuntime(dir);
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  scratch("template_loader");
  std::filesystem::create_directories(dir + "/templates");
  std::size_t start = 0;
  for (const char* name : {"A", "B", "C"}) {
    if (start > text.size()) break;
    auto end = text.find("\n----\n", start);
    if (end == std::string::npos) end = text.size();
    std::ofstream(dir + "/templates/" + name + ".json", std::ios::binary) << text.substr(start, end - start);
    start = end + 6;
  }
  engine::TemplateLibrary templates(*runtime);
  try {
    templates.get("A");
  } catch (const engine::LoadError&) {
  }
  return 0;
}

}  // namespace fuzz
