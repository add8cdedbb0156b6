// Keeps a window's frames to the display's refresh rate. A swap interval alone does not: a
// virtual display or a software driver returns from every swap at once, and a still menu then
// draws hundreds of frames a second nobody sees. Desktop only: in a browser the page's
// animation frames pace the loop (FrameLoop). Depends on SDL2 (the display's mode).
#pragma once
#include <chrono>

struct SDL_Window;

namespace engine {

class FramePacer {
 public:
  static constexpr double fallbackRate = 60.0;  // Hz, when the display does not tell

  // The refresh rate of the display the window is on, or fallbackRate.
  static double refreshRate(SDL_Window* window);

  explicit FramePacer(double hz);
  double rate() const { return rate_; }
  // Sleeps out what is left of the period since the last call. Measured from the last call, not
  // from a fixed grid, so that a swap that already waited for the display adds no second wait.
  void wait();

 private:
  double rate_;
  std::chrono::steady_clock::duration period_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
