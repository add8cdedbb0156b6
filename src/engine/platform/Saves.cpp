#include "engine/platform/Saves.hpp"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

// The page mounts it (web/index.html) and keeps one copy to IndexedDB running at a time.
std::string defaultSavesFolder() { return "/saves"; }

void savesWritten() {
  EM_ASM({
    if (Module.savesWritten) Module.savesWritten();
  });
}

#else

std::string defaultSavesFolder() {
  char* pref = SDL_GetPrefPath("carpark", "carpark");
  std::string dir = pref ? pref : "./data";
  SDL_free(pref);
  return dir;
}

void savesWritten() {}

#endif

}  // namespace engine
