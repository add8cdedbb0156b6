#include "engine/sound/Audio.hpp"

#include "engine/core/FanOut.hpp"
#include "engine/core/Log.hpp"

#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
Audio* currentAudio = nullptr;
float listener = 1.0f;
float ducking = 1.0f;
}  // namespace

Audio::Audio(const std::string& contentDir) {
  synthesis_ = inBackground([this, path = contentDir + "/sounds/recipes.json"] {
#if defined(__linux__)
    // Below the frame loop's priority (its fan-out threads inherit it): on two cores the clips
    // took 20 ms from the first frame, which plays none.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    std::string error;
    clips_.loadRecipes(path, error);
#if defined(__GLIBC__)
    // The synthesis frees several MiB of working buffers that glibc would keep for later.
    malloc_trim(0);
#endif
    return error;
  });
  mixer_.setListenerVolume(listener * ducking);
  currentAudio = this;
}

void Audio::openDevice() {
  if (opening_.valid() || device_) return;
  // Opening can take 100 ms on a machine without sound: the first frames need not wait for it.
  opening_ = inBackground([] {
    auto device = std::make_shared<audio::AudioDevice>([](const std::string& line) { log::warning(line); });
    return device->open() ? device : nullptr;
  });
}

Audio::~Audio() {
  if (synthesis_.valid()) synthesis_.wait();
  if (opening_.valid()) opening_.wait();
  if (currentAudio == this) currentAudio = nullptr;
}

const audio::ClipLibrary& Audio::clips() {
  if (synthesis_.valid()) {
    const std::string error = synthesis_.get();
    if (!error.empty()) log::error(error);
  }
  return clips_;
}

Audio* Audio::current() { return currentAudio; }

float Audio::listenerVolume() { return listener; }

void Audio::setListenerVolume(float volume) {
  listener = volume;
  if (currentAudio) currentAudio->mixer_.setListenerVolume(listener * ducking);
}

void Audio::setDucking(float factor) {
  ducking = factor;
  if (currentAudio) currentAudio->mixer_.setListenerVolume(listener * ducking);
}

void Audio::audio(float seconds) {
  if (readyNow(opening_)) {
    device_ = opening_.get();
    if (device_) mixer_.setOutput(device_);
  }
  mixer_.advance(seconds);
}

}  // namespace engine
