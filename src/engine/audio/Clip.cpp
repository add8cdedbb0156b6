// Clip storage and sample access. Depends on Clip.hpp only.
#include "engine/audio/Clip.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::audio {

Clip::Clip(std::string name, int channels, const std::vector<float>& samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1) {
  // Integer division drops a partial frame: 5 stereo samples give 2 frames, and 4 samples are
  // kept.
  frames_ = int(samples.size() / size_t(channels_));
  samples_.resize(size_t(frames_) * size_t(channels_));
  for (size_t i = 0; i < samples_.size(); ++i) {
    // NaN is caught first because clamp would let it through to lround, which has no defined
    // result for it.
    const float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
    samples_[i] = std::int16_t(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
  }
}

// The range check must precede the casts to size_t, which would turn a negative frame into a huge
// index.
float Clip::sample(int frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel > 1) return 0.0f;
  return float(samples_[size_t(frame) * size_t(channels_) + size_t(channel % channels_)]) * kStep;
}

}  // namespace engine::audio
