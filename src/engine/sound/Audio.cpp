#include "engine/sound/Audio.hpp"

#include "engine/core/Log.hpp"

namespace engine {
namespace {
Audio* currentAudio = nullptr;
float listener = 1.0f;
float ducking = 1.0f;
}  // namespace

Audio::Audio(const std::string& contentDir, bool withDevice) {
  synthesis_ = std::async(std::launch::async, [this, path = contentDir + "/sounds/recipes.json"] {
    std::string error;
    clips_.loadRecipes(path, error);
    return error;
  });
  mixer_.setListenerVolume(listener * ducking);
  if (withDevice) {
    device_ = std::make_shared<audio::AudioDevice>([](const std::string& line) { log::info(line); });
    if (device_->open()) {
      mixer_.setOutput(device_);
    } else {
      device_.reset();
    }
  }
  currentAudio = this;
}

Audio::~Audio() {
  if (synthesis_.valid()) synthesis_.wait();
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

void Audio::audio(float seconds) { mixer_.advance(seconds); }

}  // namespace engine
