// The one mixer: sums the playing sources, applies the listener volume, and renders as much
// sound as game time has passed. Depends on Source and AudioOutput; game thread only.
#pragma once

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/Source.hpp"

#include <array>
#include <memory>
#include <vector>

namespace engine::audio {

class Mixer {
 public:
  // The caller owns the source; once the last shared_ptr goes, the mixer forgets it.
  std::shared_ptr<Source> createSource(std::shared_ptr<const Clip> clip = nullptr);

  // Clamped to 0..1.
  void setListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }

  // Where advance() sends its frames; none (headless) renders and discards them.
  void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }

  // Renders `frames` interleaved stereo frames: the sum of the sources times the listener
  // volume, clamped to -1..1. Every source's tap takes its part, silent ones too.
  void mix(float* stereoOut, int frames);

  // Renders the frames that `seconds` of game time hold, carrying the fraction of a frame to the
  // next call (60 calls of 1/60 s make exactly 44100 frames), and writes them to the output.
  // Negative or non-finite times count as 0; a call renders at most 10 s. Returns the frames.
  int advance(double seconds);

 private:
  static constexpr int kBlockFrames = 512;

  std::vector<std::weak_ptr<Source>> sources_;
  std::shared_ptr<AudioOutput> output_;
  float listenerVolume_ = 1.0f;
  double pendingFrames_ = 0.0;
  std::array<float, kBlockFrames * 2> block_{};
  std::array<float, kBlockFrames * 2> sourceBlock_{};
};

}  // namespace engine::audio
