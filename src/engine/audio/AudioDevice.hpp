// The SDL sound device: plays what the mixer writes through a short ring buffer, falling back
// to SDL's dummy driver and then to silence. Depends on SDL2 and SampleRing.
#pragma once

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/SampleRing.hpp"

#include <SDL.h>

#include <functional>
#include <mutex>
#include <string>

namespace engine::audio {

class AudioDevice final : public AudioOutput {
 public:
  using Log = std::function<void(const std::string&)>;

  // `latency` is how much sound may wait in the ring, in seconds; the device's own buffer of
  // 512 frames (12 ms) comes on top.
  explicit AudioDevice(Log log = {}, double latency = 0.06);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens float32 stereo 44100 Hz output. When that fails, retries on the dummy driver; when
  // that fails too, says so through the log and stays silent. Tries once; later calls return
  // the first answer. True when a device plays.
  bool open();
  bool isOpen() const { return device_ != 0; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...), empty while silent.
  const std::string& driver() const { return driver_; }
  // Frames waiting to be played.
  int queuedFrames() const;

  // Queues frames; when the ring is full the oldest are dropped. Discarded while silent.
  void write(const float* stereo, int frames) override;

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  bool openDevice();

  Log log_;
  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  bool ownsSubsystem_ = false;  // took a reference on SDL's audio subsystem
  bool ownsDriver_ = false;     // started the dummy driver outside that count
  std::string driver_;
  mutable std::mutex mutex_;  // the ring is shared with SDL's audio thread
  SampleRing ring_;
};

}  // namespace engine::audio
