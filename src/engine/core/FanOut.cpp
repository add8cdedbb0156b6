/*
 * Counts the cores in the process's affinity mask, else the hardware threads, never below one.
 */
#include "engine/core/FanOut.hpp"

#include <sched.h>

namespace engine {

unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace engine
