// Source playback: resampling by linear interpolation at the pitch rate, looping and the tap.
// Depends on Clip and SampleRing.
#include "engine/audio/Source.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::audio {

void Source::setClip(std::shared_ptr<const Clip> clip) {
  stop();
  clip_ = std::move(clip);
}

void Source::play() {
  position_ = 0.0;
  playing_ = clip_ && clip_->frames() > 0;
}

void Source::stop() {
  playing_ = false;
  position_ = 0.0;
}

void Source::setVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void Source::setPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.01f, 8.0f); }

void Source::render(float* stereo, int frames) {
  int done = 0;
  if (playing_ && enabled_) {
    const Clip& clip = *clip_;
    const double length = clip.frames();
    const int last = clip.frames() - 1;
    const std::int16_t* data = clip.samples().data();
    const size_t stride = size_t(clip.channels());
    const size_t right = stride - 1;  // a mono clip plays its one channel on both sides
    // Locals, not members: the output could alias them, which keeps them out of registers.
    const float volume = volume_ * Clip::kStep;
    const double step = pitch_;
    double position = position_;
    for (; done < frames; ++done) {
      if (position >= length) {
        if (!loop_) break;
        position = std::fmod(position, length);
      }
      const int i0 = int(position);
      const float frac = float(position - i0);
      // Past the last frame a loop reads its first; a one-shot holds its last.
      const int i1 = i0 < last ? i0 + 1 : (loop_ ? 0 : i0);
      const std::int16_t* a = data + size_t(i0) * stride;
      const std::int16_t* b = data + size_t(i1) * stride;
      stereo[2 * done] = volume * (float(a[0]) + float(b[0] - a[0]) * frac);
      stereo[2 * done + 1] = volume * (float(a[right]) + float(b[right] - a[right]) * frac);
      position += step;
    }
    position_ = position;
    if (done < frames) stop();
  }
  std::fill(stereo + 2 * done, stereo + 2 * frames, 0.0f);
  tap_.push(stereo, frames);
}

}  // namespace engine::audio
