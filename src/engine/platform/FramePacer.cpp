/*
 * Spaces the returns of wait() at least one period apart by sleeping until the previous return
 * plus 1/rate. A frame that overruns is not slept for and moves the base forward, so lost time is
 * never made up.
 */
#include "engine/platform/FramePacer.hpp"

#include <SDL.h>

#include <thread>

namespace engine {

double FramePacer::refreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (window && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return fallbackRate;
}

FramePacer::FramePacer(double hz)
    : rate_(hz > 0.0 ? hz : fallbackRate),
      period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate_))),
      last_(std::chrono::steady_clock::now()) {}

void FramePacer::wait() {
  const auto due = last_ + period_;
  if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
  last_ = std::chrono::steady_clock::now();
}

}  // namespace engine
