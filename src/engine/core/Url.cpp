/*
 * Passes web links to a replaceable opener, SDL_OpenURL by default. openUrl checks the address
 * with isWebAddress first, so a refused one is logged and never reaches the opener, even a
 * replaced one.
 */
#include "engine/core/Url.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
// Returned by reference so that setUrlOpener can assign over the one shared opener, which is built
// on first use.
std::function<void(const std::string&)>& opener() {
  static std::function<void(const std::string&)> current = [](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) log::error("could not open " + address + ": " + SDL_GetError());
  };
  return current;
}
}  // namespace

bool isWebAddress(const std::string& address) {
  std::string scheme;
  for (char c : address.substr(0, address.find(':'))) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool web = (scheme == "http" || scheme == "https") && address.compare(scheme.size(), 3, "://") == 0 &&
                   address.size() > scheme.size() + 3;
  // No spaces or control bytes: what a player sees in the log is what the browser gets.
  return web && std::none_of(address.begin(), address.end(), [](char c) {
           return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
         });
}

void openUrl(const std::string& address) {
  if (!isWebAddress(address)) {
    std::string shown = address.substr(0, 200);
    for (char& c : shown) c = static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    log::error("link refused: '" + shown + "' is not an http or https address");
    return;
  }
  log::info("open url " + address);
  opener()(address);
}

void setUrlOpener(std::function<void(const std::string&)> replacement) { opener() = std::move(replacement); }

}  // namespace engine
