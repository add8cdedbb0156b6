// Outbound links: handed to the system browser through SDL, never through a shell.
#pragma once
#include <functional>
#include <string>

namespace engine {

// Content may only link to the web: any other address (file:, a program's scheme) is refused
// with an error line.
bool isWebAddress(const std::string& address);
void openUrl(const std::string& address);
// Headless runs and tests replace the browser; the default is SDL_OpenURL.
void setUrlOpener(std::function<void(const std::string&)> opener);

}  // namespace engine
