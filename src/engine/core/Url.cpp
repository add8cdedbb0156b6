#include "engine/core/Url.hpp"

#include <SDL.h>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
std::function<void(const std::string&)>& opener() {
  static std::function<void(const std::string&)> current = [](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) log::error("could not open " + address + ": " + SDL_GetError());
  };
  return current;
}
}  // namespace

void openUrl(const std::string& address) {
  log::info("open url " + address);
  opener()(address);
}

void setUrlOpener(std::function<void(const std::string&)> replacement) { opener() = std::move(replacement); }

}  // namespace engine
