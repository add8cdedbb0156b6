// A named block of synthesised sound: mono or interleaved stereo samples at 44100 Hz, kept as
// 16-bit integers (half the memory of floats, the same to the ear).
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

inline constexpr int kSampleRate = 44100;

class Clip {
 public:
  // `samples` are interleaved when channels is 2 (any other count means mono); a trailing
  // partial frame is dropped. Each is clamped to -1..1 and stored as the nearest step of
  // 1/32768 (1 itself as 32767/32768).
  Clip(std::string name, int channels, const std::vector<float>& samples);

  static constexpr float kStep = 1.0f / 32768.0f;  // the value of one stored unit

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frames() const { return frames_; }
  double duration() const { return double(frames_) / kSampleRate; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // Channel 1 of a mono clip reads channel 0; out-of-range frames or channels read as 0.
  float sample(int frame, int channel) const;

 private:
  std::string name_;
  int channels_;
  int frames_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine::audio
