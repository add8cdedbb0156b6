#include "engine/sound/Audio.hpp"

#include "engine/core/Log.hpp"

namespace engine {
namespace {
Audio* currentAudio = nullptr;
float listener = 1.0f;
}  // namespace

Audio::Audio(Runtime& runtime, bool withDevice) {
  std::string error;
  if (!clips_.loadRecipes(runtime.contentPath("sounds/recipes.json"), error)) log::error(error);
  mixer_.setListenerVolume(listener);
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
  if (currentAudio == this) currentAudio = nullptr;
}

Audio* Audio::current() { return currentAudio; }

float Audio::listenerVolume() { return listener; }

void Audio::setListenerVolume(float volume) {
  listener = volume;
  if (currentAudio) currentAudio->mixer_.setListenerVolume(volume);
}

void Audio::audio(float seconds) { mixer_.advance(seconds); }

}  // namespace engine
