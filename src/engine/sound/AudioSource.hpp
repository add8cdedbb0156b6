// A sound on a scene object: a clip, play and stop, loop, volume, pitch, and the on/off
// switch of the component itself. Its latest output samples can be read back.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/Source.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class TypeRegistry;

class AudioSource : public Component {
 public:
  std::string clipName;
  bool playOnAwake = false;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void setClip(const std::string& name);
  const std::string& clip() const { return clipName; }
  void play();
  void stop();
  bool isPlaying() const;
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  void setVolume(float volume);
  float volume() const { return volume_; }
  void setPitch(float pitch);
  float pitch() const { return pitch_; }
  // The latest `count` samples this source put out on `channel`, most recent last.
  void getOutputData(float* out, int count, int channel) const;

  static void describe(TypeRegistry& types);

 private:
  std::shared_ptr<audio::Source> source_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
};

}  // namespace engine
