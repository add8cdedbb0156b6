// A named block of synthesised sound: mono or interleaved stereo float samples at 44100 Hz.
// Depends on nothing but the standard library.
#pragma once

#include <string>
#include <vector>

namespace engine::audio {

inline constexpr int kSampleRate = 44100;

class Clip {
 public:
  // `samples` are interleaved when channels is 2 (any other count means mono); a trailing
  // partial frame is dropped.
  Clip(std::string name, int channels, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frames() const { return frames_; }
  double duration() const { return double(frames_) / kSampleRate; }
  const std::vector<float>& samples() const { return samples_; }
  // Channel 1 of a mono clip reads channel 0; out-of-range frames or channels read as 0.
  float sample(int frame, int channel) const;

 private:
  std::string name_;
  int channels_;
  int frames_;
  std::vector<float> samples_;
};

}  // namespace engine::audio
