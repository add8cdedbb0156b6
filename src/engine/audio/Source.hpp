// A playing voice of the mixer: clip, play/stop, loop, volume, pitch, on/off, and a tap of
// what it put out. Depends on Clip and SampleRing; used on the game thread only.
#pragma once

#include "engine/audio/Clip.hpp"
#include "engine/audio/SampleRing.hpp"

#include <memory>

namespace engine::audio {

class Mixer;

class Source {
 public:
  // Frames kept for getOutputData: 46 ms, sixteen times what the music analyser reads; every
  // source keeps its own (at 8192 frames the driving scene's sources held 0.8 MiB).
  static constexpr int kTapFrames = 2048;

  // Changing the clip stops the source.
  void setClip(std::shared_ptr<const Clip> clip);
  const std::shared_ptr<const Clip>& clip() const { return clip_; }

  // Starts the clip from its beginning (again, if it was playing).
  void play();
  // Stops and rewinds.
  void stop();
  // From play() until stop() or the end of a clip that does not loop. A disabled source keeps
  // this state: it is paused, not stopped.
  bool isPlaying() const { return playing_; }
  // Seconds into the clip at the clip's own rate.
  double time() const { return position_ / kSampleRate; }

  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // Clamped to 0..1.
  void setVolume(float volume);
  float volume() const { return volume_; }
  // Playback rate: 2 plays an octave higher and twice as fast. Clamped to 0.01..8.
  void setPitch(float pitch);
  float pitch() const { return pitch_; }
  // Off: silent, and its position does not move.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // The newest `count` samples this source put out on channel 0 or 1 (after its volume, before
  // the listener volume), most recent last. Zeros where it was silent, had not played yet, or
  // beyond kTapFrames.
  void getOutputData(float* out, int count, int channel) const { tap_.latest(out, count, channel); }

 private:
  friend class Mixer;
  Source() = default;

  // Writes `frames` stereo frames of output into `stereo` and records them in the tap.
  void render(float* stereo, int frames);

  std::shared_ptr<const Clip> clip_;
  double position_ = 0.0;  // frames into the clip
  bool playing_ = false;
  bool loop_ = false;
  bool enabled_ = true;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  SampleRing tap_{kTapFrames};
};

}  // namespace engine::audio
