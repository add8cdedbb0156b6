// SDL audio output with a ring buffer between the game thread and SDL's callback thread.
// Depends on SDL2 and SampleRing.
#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/Clip.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace engine::audio {

AudioDevice::AudioDevice(Log log, double latency)
    : log_(std::move(log)), ring_(int(std::lround(std::clamp(latency, 0.01, 1.0) * kSampleRate))) {}

AudioDevice::~AudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  else if (ownsDriver_ && SDL_WasInit(SDL_INIT_AUDIO) == 0)
    SDL_AudioQuit();
}

bool AudioDevice::openDevice() {
  if (!SDL_GetCurrentAudioDriver()) return false;  // keeps the error of the failed init
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  driver_ = SDL_GetCurrentAudioDriver();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
// ALSA's library writes its failures straight to the terminal, several lines of them when
// there is no sound card (sndio and JACK go through it too); where the kernel lists none, only
// the sound servers are tried.
bool alsaHasCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}
}  // namespace
#endif

bool AudioDevice::open() {
  if (tried_) return device_ != 0;
  tried_ = true;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (!SDL_getenv("SDL_AUDIODRIVER") && !SDL_GetHint(SDL_HINT_AUDIODRIVER) && !alsaHasCard())
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
#endif
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (openDevice()) return true;
  // A machine without sound fails to open and SDL does not fall back by itself.
  const std::string first = SDL_GetError();
  SDL_AudioQuit();
  ownsDriver_ = !ownsSubsystem_;
  if (SDL_AudioInit("dummy") == 0 && openDevice()) {
    if (log_) log_("audio: cannot open the sound device (" + first + "); playing on the dummy driver");
    return true;
  }
  if (log_) log_("audio: no sound device (" + first + "; dummy driver: " + SDL_GetError() + "); running silent");
  return false;
}

int AudioDevice::queuedFrames() const {
  std::lock_guard lock(mutex_);
  return ring_.size();
}

void AudioDevice::write(const float* stereo, int frames) {
  if (device_ == 0) return;
  std::lock_guard lock(mutex_);
  ring_.push(stereo, frames);
}

void AudioDevice::callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / int(2 * sizeof(float));
  int got = 0;
  {
    std::lock_guard lock(device->mutex_);
    got = device->ring_.pop(out, frames);
  }
  // Underrun: the rest is silence.
  std::fill(out + 2 * got, out + 2 * frames, 0.0f);
}

}  // namespace engine::audio
