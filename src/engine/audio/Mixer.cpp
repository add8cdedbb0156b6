// Mixing of sources and the game-time clock of the sound. Depends on Source and AudioOutput.
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine::audio {

// Sums the live sources into stereo blocks that advance() sends to the output as game time passes.
// The mixer holds sources weakly, so mix() first drops the expired ones, then adds up the rest,
// scales by the listener volume and clamps. advance() turns seconds into whole frames and calls
// mix() block by block.
std::shared_ptr<Source> Mixer::createSource(std::shared_ptr<const Clip> clip) {
  std::shared_ptr<Source> source(new Source());
  source->setClip(std::move(clip));
  sources_.push_back(source);
  return source;
}

void Mixer::setListenerVolume(float volume) {
  // std::clamp would pass NaN through and turn the whole mix into NaN.
  listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::mix(float* stereoOut, int frames) {
  if (!stereoOut) return;
  std::erase_if(sources_, [](const std::weak_ptr<Source>& s) { return s.expired(); });
  for (int start = 0; start < frames; start += kBlockFrames) {
    const int n = std::min(kBlockFrames, frames - start);
    float* out = stereoOut + size_t(start) * 2;
    std::fill_n(out, size_t(n) * 2, 0.0f);
    for (const auto& weak : sources_) {
      const std::shared_ptr<Source> source = weak.lock();
      if (!source) continue;
      // render() overwrites its buffer, so each source goes through sourceBlock_ before being
      // added.
      source->render(sourceBlock_.data(), n);
      for (int i = 0; i < n * 2; ++i) out[i] += sourceBlock_[size_t(i)];
    }
    for (int i = 0; i < n * 2; ++i) out[i] = std::clamp(out[i] * listenerVolume_, -1.0f, 1.0f);
  }
}

int Mixer::advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
  pendingFrames_ += std::min(seconds, 10.0) * kSampleRate;
  // The tiny margin keeps 734.9999999 from rounding down to 734.
  const int frames = int(std::floor(pendingFrames_ + 1e-6));
  // The margin can round up past what was pending; max keeps that from leaving a negative carry.
  // 445.41 pending frames render 445 and carry 0.41.
  pendingFrames_ = std::max(0.0, pendingFrames_ - frames);
  for (int done = 0; done < frames; done += kBlockFrames) {
    const int n = std::min(kBlockFrames, frames - done);
    mix(block_.data(), n);
    if (output_) output_->write(block_.data(), n);
  }
  return frames;
}

}  // namespace engine::audio
