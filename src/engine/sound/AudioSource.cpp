/*
 * Forwards a scene object's sound settings to a source created by the current Audio's mixer. The
 * settings are also kept in the component, so setters called before awake() are not lost: awake()
 * creates the source and then applies them all. Without a sound system source_ stays null, playing
 * does nothing and the output reads as silence.
 */
#include "engine/sound/AudioSource.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/sound/Audio.hpp"

namespace engine {

void AudioSource::awake() {
  if (Audio* a = Audio::current()) source_ = a->mixer().createSource();
  setClip(clipName);
  setLoop(loop_);
  // Goes through the setter so that a volume put straight into the field is clamped as well: 1.5
  // becomes 1.
  setVolume(volume_);
  setPitch(pitch_);
}

void AudioSource::onEnable() {
  if (source_) source_->setEnabled(true);
  // Tested on each enable, so a component switched off and on again starts playing again.
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
  if (source_) source_->setEnabled(false);
}

void AudioSource::onDestroy() {
  stop();
  source_.reset();  // the mixer holds sources weakly: gone with the component
}

void AudioSource::setClip(const std::string& name) {
  clipName = name;
  if (!source_ || name.empty()) return;
  // The first lookup may block here until the background synthesis of the clips is done.
  auto found = Audio::current() ? Audio::current()->clip(name) : nullptr;
  if (!found) log::error("audio source on '" + gameObject().path() + "': no clip named '" + name + "'");
  source_->setClip(found);
}

void AudioSource::play() {
  if (source_) source_->play();
}

void AudioSource::stop() {
  if (source_) source_->stop();
}

bool AudioSource::isPlaying() const { return source_ && source_->isPlaying(); }

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (source_) source_->setLoop(loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (source_) source_->setVolume(volume_);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = pitch;
  if (source_) source_->setPitch(pitch);
}

void AudioSource::getOutputData(float* out, int count, int channel) const {
  if (source_) {
    source_->getOutputData(out, count, channel);
  } else {
    // The caller's buffer is filled in either case, so it never has to check for a source.
    std::fill(out, out + count, 0.0f);
  }
}

void AudioSource::describe(TypeRegistry& types) {
  types.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clipName)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop_)
      .field("volume", &AudioSource::volume_)
      .field("pitch", &AudioSource::pitch_);
}

}  // namespace engine
