// Sound for the runtime: the clips synthesised from content, one mixer, and the output (the
// SDL device in a window, none headless), advanced every frame by game time.
#pragma once
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

class Audio : public System {
 public:
  // Without openDevice() (headless) the same mixer and taps run with nothing sent to a device.
  // The clips are synthesised in the background from here on; the first use waits for them.
  explicit Audio(const std::string& contentDir);
  // Opens the sound device on a thread of its own; the output joins the mixer once it is open.
  // Call it once SDL's other parts are started: SDL's start-up is not safe from two threads.
  void openDevice();
  ~Audio() override;
  static Audio* current();

  audio::Mixer& mixer() { return mixer_; }
  std::shared_ptr<const audio::Clip> clip(const std::string& name) { return clips().find(name); }
  const audio::ClipLibrary& clips();

  // The global listener volume; kept when there is no sound system, so settings still apply.
  static float listenerVolume();
  static void setListenerVolume(float volume);
  // A factor on top of the listener volume while something holds the player's attention
  // (a full-screen ad); 1 is none.
  static void setDucking(float factor);

  void audio(float seconds) override;

 private:
  audio::ClipLibrary clips_;
  std::future<std::string> synthesis_;  // the error text of the recipes, once done
  audio::Mixer mixer_;
  std::future<std::shared_ptr<audio::AudioDevice>> opening_;  // the device, once open (or null)
  std::shared_ptr<audio::AudioDevice> device_;
};

}  // namespace engine
