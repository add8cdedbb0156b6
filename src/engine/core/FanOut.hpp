// Work spread over the cores this process may use (glyph baking, sound synthesis).
// Depends on the standard library only.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

// The cores the process may run on: a phone's, or those a container or taskset leaves it.
unsigned usableCores();

// Runs job(0..count-1) on up to `threads` threads, the calling one included. When no more
// threads can be had, the ones running finish the work: a start-up never fails over it.
template <class Job>
void fanOut(std::size_t count, unsigned threads, const Job& job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < count;) job(i);
  };
  std::vector<std::thread> helpers;
  try {
    for (std::size_t t = 1; t < std::min<std::size_t>(threads, count); ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& t : helpers) t.join();
}

// Runs `job` on a thread of its own where there are threads, else on the first wait for its
// result (a page built without threads would hang on that wait).
template <class Job>
auto inBackground(Job job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::async(std::launch::deferred, std::move(job));
#else
  return std::async(std::launch::async, std::move(job));
#endif
}

// True once `result` can be taken without waiting on a thread.
template <class T>
bool readyNow(const std::future<T>& result) {
  return result.valid() && result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

// The usual width for start-up work: every usable core, at most eight.
inline unsigned fanOutWidth() { return std::clamp(usableCores(), 1u, 8u); }

}  // namespace engine
