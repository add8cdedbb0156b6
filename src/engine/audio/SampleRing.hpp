// A fixed-size ring of stereo frames: the device's queue and each source's tap.
// Depends on nothing but the standard library; not thread-safe by itself.
#pragma once

#include <vector>

namespace engine::audio {

class SampleRing {
 public:
  explicit SampleRing(int capacityFrames);

  int size() const { return size_; }

  // Appends interleaved stereo frames (silence when `stereo` is null). When full, the oldest
  // frames are dropped; returns how many were.
  int push(const float* stereo, int frames);
  // Moves up to `frames` of the oldest frames into `stereo`; returns how many it moved.
  int pop(float* stereo, int frames);
  // The newest `count` samples of channel 0 or 1, most recent last; missing ones read as 0.
  void latest(float* out, int count, int channel) const;

 private:
  std::vector<float> data_;
  int capacity_;
  int head_ = 0;  // oldest frame
  int size_ = 0;
};

}  // namespace engine::audio
