#include "engine/platform/FrameLoop.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#else
#include <SDL.h>

#include <optional>

#include "engine/platform/FramePacer.hpp"
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {
struct PageLoop {
  std::function<bool()> step;
  std::function<int()> finish;
};

void onAnimationFrame(void* data) {
  auto* loop = static_cast<PageLoop*>(data);
  if (loop->step()) return;
  emscripten_cancel_main_loop();
  loop->finish();
  delete loop;
}
}  // namespace

int runFrameLoop(std::function<bool()> step, std::function<int()> finish, bool asFastAsPossible) {
  auto* loop = new PageLoop{std::move(step), std::move(finish)};
  emscripten_set_main_loop_arg(onAnimationFrame, loop, 0, false);
  if (asFastAsPossible) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  // main returns and the page keeps the runtime: the step owns what it uses.
  return 0;
}

bool scriptedRunsUnpaced() { return true; }

void reportScriptEnd(const std::string& failure) {
  const std::string prefix = "script ";
  const std::string where = failure.rfind(prefix, 0) == 0 ? failure.substr(prefix.size()) : failure;
  if (failure.empty()) {
    std::printf("script passed\n");
  } else {
    std::printf("script failed: %s\n", where.c_str());
  }
  std::fflush(stdout);
}

#else

int runFrameLoop(std::function<bool()> step, std::function<int()> finish, bool asFastAsPossible) {
  // A window keeps to its display; headless (no window of SDL's) goes as fast as it can.
  SDL_Window* window = asFastAsPossible ? nullptr : SDL_GL_GetCurrentWindow();
  std::optional<FramePacer> pacer;
  if (window) pacer.emplace(FramePacer::refreshRate(window));
  while (step()) {
    if (pacer) pacer->wait();
  }
  return finish();
}

bool scriptedRunsUnpaced() { return false; }

void reportScriptEnd(const std::string&) {}

#endif

}  // namespace engine
