// Ring of stereo frames. Depends on SampleRing.hpp only.
#include "engine/audio/SampleRing.hpp"

#include <algorithm>

namespace engine::audio {

// Keeps frames in a circle: head_ is the oldest and size_ counts the valid ones, so new frames go
// in at (head_ + size_) % capacity_. push() moves head_ past frames it overwrites, pop() past
// frames it hands out, and latest() changes neither. Capacity is at least 1, which keeps the
// modulo valid.
SampleRing::SampleRing(int capacityFrames)
    : data_(size_t(std::max(1, capacityFrames)) * 2, 0.0f), capacity_(std::max(1, capacityFrames)) {}

int SampleRing::push(const float* stereo, int frames) {
  if (frames <= 0) return 0;
  // Only the newest `capacity_` frames can survive.
  const int skip = std::max(0, frames - capacity_);
  const int kept = frames - skip;
  // With capacity 8 and 6 held, pushing 10 skips 2 and evicts 6, so 8 are dropped.
  const int dropped = std::max(0, size_ + kept - capacity_) + skip;
  head_ = (head_ + std::max(0, size_ + kept - capacity_)) % capacity_;
  size_ = std::min(capacity_, size_ + kept);
  // size_ already counts the new frames, so stepping back by kept finds the first slot to write.
  int at = (head_ + size_ - kept) % capacity_;
  for (int done = 0; done < kept;) {
    const int run = std::min(kept - done, capacity_ - at);
    float* dst = &data_[size_t(at) * 2];
    if (stereo)
      std::copy_n(stereo + size_t(skip + done) * 2, size_t(run) * 2, dst);
    else
      std::fill_n(dst, size_t(run) * 2, 0.0f);
    done += run;
    at = (at + run) % capacity_;
  }
  return dropped;
}

int SampleRing::pop(float* stereo, int frames) {
  const int n = std::clamp(frames, 0, size_);
  for (int done = 0; done < n;) {
    // A run stops at the end of the storage; the next one continues from slot 0.
    const int run = std::min(n - done, capacity_ - head_);
    std::copy_n(&data_[size_t(head_) * 2], size_t(run) * 2, stereo + size_t(done) * 2);
    done += run;
    head_ = (head_ + run) % capacity_;
  }
  size_ -= n;
  return n;
}

void SampleRing::latest(float* out, int count, int channel) const {
  if (!out || count <= 0) return;
  const int have = (channel == 0 || channel == 1) ? std::min(count, size_) : 0;
  // Zeros go in front: count 5 with 3 held gives two zeros, then the three samples.
  std::fill_n(out, count - have, 0.0f);
  int at = (head_ + size_ - have) % capacity_;
  for (int i = count - have; i < count; ++i) {
    out[i] = data_[size_t(at) * 2 + size_t(channel)];
    if (++at == capacity_) at = 0;
  }
}

}  // namespace engine::audio
