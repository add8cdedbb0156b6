// Clip storage and sample access. Depends on Clip.hpp only.
#include "engine/audio/Clip.hpp"

#include <utility>

namespace engine::audio {

Clip::Clip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)) {
  // Whole division drops a partial frame: 5 stereo samples make 2 frames, and the resize cuts the
  // vector to 4.
  frames_ = int(samples_.size() / size_t(channels_));
  samples_.resize(size_t(frames_) * size_t(channels_));
}

float Clip::sample(int frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel > 1) return 0.0f;
  // The modulo maps both channels of a mono clip to its one sample.
  return samples_[size_t(frame) * size_t(channels_) + size_t(channel % channels_)];
}

}  // namespace engine::audio
