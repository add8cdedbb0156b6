// Outbound links: handed to the system browser through SDL, never through a shell.
#pragma once
#include <functional>
#include <string>

namespace engine {

void openUrl(const std::string& address);
// Headless runs and tests replace the browser; the default is SDL_OpenURL.
void setUrlOpener(std::function<void(const std::string&)> opener);

}  // namespace engine
