// Where the mixer sends the frames it renders: the sound device, or anything else that takes
// interleaved stereo float frames at 44100 Hz. Depends on nothing.
#pragma once

namespace engine::audio {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void write(const float* stereo, int frames) = 0;
};

}  // namespace engine::audio
