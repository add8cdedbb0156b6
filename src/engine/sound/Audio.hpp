// Sound for the runtime: the clips synthesised from content, one mixer, and the output (the
// SDL device in a window, none headless), advanced every frame by game time.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

class Audio : public System {
 public:
  // Headless runs keep the same mixer and taps, with nothing sent to a device.
  Audio(Runtime& runtime, bool withDevice);
  ~Audio() override;
  static Audio* current();

  audio::Mixer& mixer() { return mixer_; }
  std::shared_ptr<const audio::Clip> clip(const std::string& name) const { return clips_.find(name); }
  const audio::ClipLibrary& clips() const { return clips_; }

  // The global listener volume; kept when there is no sound system, so settings still apply.
  static float listenerVolume();
  static void setListenerVolume(float volume);

  void audio(float seconds) override;

 private:
  audio::ClipLibrary clips_;
  audio::Mixer mixer_;
  std::shared_ptr<audio::AudioDevice> device_;
};

}  // namespace engine
