#include "engine/core/FanOut.hpp"

#include <sched.h>

namespace engine {

unsigned usableCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;  // a page without threads: the work runs on the calling thread
#else
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace engine
