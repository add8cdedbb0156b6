// Mixer and sources, driven from game time as headless runs do: frame counting, volumes, the
// tap, stopping, disabling, pitch, and sources destroyed while the mixer runs.
// Depends on engine_audio.
#include "engine/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace engine::audio;

namespace {

// Renders clips of known content through a Mixer, without a sound device, and compares the mix,
// the taps and the play positions with values worked out by hand. Constant clips expose the volume
// arithmetic, since each sample shows the product; ramps expose position, since a sample's value
// tells its frame. Time moves through advance, given seconds, or through mix, given a buffer and a
// frame count, and a tap is refreshed by that rendering. Tests hold the sources by shared pointer,
// and releasing one takes it out of the mix.
std::shared_ptr<const Clip> constantClip(float value, int frames = 4410) {
  return std::make_shared<const Clip>("dc", 1, std::vector<float>(size_t(frames), value));
}

// Frame i of channel c is (c ? -1 : 1) * i / frames: order, rate and channels all show.
std::shared_ptr<const Clip> rampClip(int frames) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(float(i) / float(frames));
    s.push_back(-float(i) / float(frames));
  }
  return std::make_shared<const Clip>("ramp", 2, std::move(s));
}

// What a clip keeps of `value`: the nearest step of 1/32768, as 16 bits hold it.
float stored(float value) { return float(std::lround(value * 32768.0f)) / 32768.0f; }

// Records what the mixer sends out.
struct Recorder : AudioOutput {
  std::vector<float> samples;
  // A frame is a left and right pair, so 2 * frames floats are copied.
  void write(const float* stereo, int frames) override { samples.insert(samples.end(), stereo, stereo + 2 * frames); }
};

std::vector<float> tap(const Source& source, int count, int channel) {
  // 99 lies far outside the range of samples, so an entry that getOutputData leaves unwritten
  // fails the comparison.
  std::vector<float> out(size_t(count), 99.0f);
  source.getOutputData(out.data(), count, channel);
  return out;
}

// A NaN fails, because its comparison is false. An empty vector passes, so where the length
// matters the caller must check it separately.
bool allEqual(const std::vector<float>& v, float value, float tolerance = 1e-6f) {
  return std::all_of(v.begin(), v.end(), [&](float x) { return std::abs(x - value) <= tolerance; });
}

}  // namespace

TEST(Mixer, AdvanceRendersExactlyTheFramesOfGameTime) {
  struct Case {
    double step;
    int calls;
    long long frames;
  };
  // Some steps are not whole frames. 1/144 s is 306.25 frames, and dropping the fraction each call
  // would give 44064 instead of 44100; 0.0001 s is 4.41 frames and would give 40000. The fraction
  // must therefore carry over between calls. The 36000 calls cover ten minutes, to show that
  // rounding errors do not add up.
  const Case cases[] = {
      {1.0 / 60.0, 60, 44100}, {1.0 / 60.0, 36000, 44100LL * 600},
      {1.0 / 50.0, 50, 44100}, {1.0 / 144.0, 144, 44100},
      {1.0 / 30.0, 7, 10290},  {0.0001, 10000, 44100},
  };
  for (const Case& c : cases) {
    // A new mixer for each case, so that no fraction of a frame carries over from the last one.
    Mixer mixer;
    long long total = 0;
    for (int i = 0; i < c.calls; ++i) total += mixer.advance(c.step);
    EXPECT_EQ(total, c.frames) << "step " << c.step << " x " << c.calls;
  }
}

TEST(Mixer, AdvanceSendsEveryFrameToTheOutputAndIgnoresBadTimes) {
  Mixer mixer;
  auto recorder = std::make_shared<Recorder>();
  mixer.setOutput(recorder);
  auto source = mixer.createSource(constantClip(0.5f));
  source->setLoop(true);
  source->play();
  long long total = 0;
  // Uneven frame times, as a real frame loop has.
  for (int i = 0; i < 1000; ++i) total += mixer.advance(i % 3 == 0 ? 0.0161 : 0.0172);
  // i % 3 == 0 holds for 334 of the 1000 values from 0 to 999.
  const double seconds = 334 * 0.0161 + 666 * 0.0172;
  EXPECT_NEAR(double(total), seconds * kSampleRate, 1.0);
  EXPECT_EQ(recorder->samples.size(), size_t(total) * 2);
  EXPECT_TRUE(allEqual(recorder->samples, 0.5f));
  EXPECT_EQ(mixer.advance(-1.0), 0);
  EXPECT_EQ(mixer.advance(std::nan("")), 0);
  EXPECT_EQ(mixer.advance(INFINITY), 0);
  EXPECT_EQ(mixer.advance(100.0), 10 * kSampleRate);  // at most 10 s a call
}

TEST(Mixer, VolumeScalesTheTapAndListenerVolumeOnlyTheMix) {
  Mixer mixer;
  auto a = mixer.createSource(constantClip(0.5f));
  auto b = mixer.createSource(constantClip(-0.2f));
  for (auto& s : {a, b}) {
    s->setLoop(true);
    s->play();
  }
  a->setVolume(0.4f);
  mixer.setListenerVolume(0.5f);
  std::vector<float> out(2 * 1024);
  mixer.mix(out.data(), 1024);
  EXPECT_TRUE(allEqual(tap(*a, 512, 0), 0.2f));
  EXPECT_TRUE(allEqual(tap(*a, 512, 1), 0.2f));  // mono plays on both sides
  EXPECT_TRUE(allEqual(tap(*b, 512, 0), stored(-0.2f)));
  EXPECT_TRUE(allEqual(out, 0.5f * (0.2f + stored(-0.2f))));

  b->setVolume(0.0f);
  mixer.mix(out.data(), 1024);
  EXPECT_TRUE(allEqual(out, 0.1f));
  EXPECT_TRUE(allEqual(tap(*b, 512, 0), 0.0f));

  mixer.setListenerVolume(7.0f);  // clamped to 1
  a->setVolume(3.0f);             // clamped to 1
  EXPECT_FLOAT_EQ(mixer.listenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(a->volume(), 1.0f);
  mixer.mix(out.data(), 1024);
  EXPECT_TRUE(allEqual(out, 0.5f));
}

TEST(Mixer, TheSumIsClamped) {
  Mixer mixer;
  std::vector<std::shared_ptr<Source>> sources;
  for (int i = 0; i < 3; ++i) {
    sources.push_back(mixer.createSource(constantClip(0.8f)));
    sources.back()->play();
  }
  std::vector<float> out(2 * 256);
  mixer.mix(out.data(), 256);
  EXPECT_TRUE(allEqual(out, 1.0f));
  EXPECT_TRUE(allEqual(tap(*sources[0], 256, 0), stored(0.8f)));
}

TEST(Mixer, TheTapHoldsTheLatestSamplesMostRecentLast) {
  Mixer mixer;
  auto source = mixer.createSource(rampClip(44100));
  source->play();
  mixer.advance(0.5);  // 22050 frames
  const std::vector<float> left = tap(*source, 4, 0);
  const std::vector<float> right = tap(*source, 4, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(left[size_t(i)], stored(float(22046 + i) / 44100.0f));
    EXPECT_FLOAT_EQ(right[size_t(i)], stored(-float(22046 + i) / 44100.0f));
  }
  // Longer than what is kept: the oldest read as zeros.
  const std::vector<float> all = tap(*source, Source::kTapFrames + 10, 0);
  EXPECT_TRUE(allEqual({all.begin(), all.begin() + 10}, 0.0f));
  EXPECT_FLOAT_EQ(all.back(), stored(22049.0f / 44100.0f));
}

TEST(Mixer, SilentSourcesTapZeros) {
  Mixer mixer;
  auto never = mixer.createSource(constantClip(0.5f));
  auto stopped = mixer.createSource(constantClip(0.5f));
  auto disabled = mixer.createSource(constantClip(0.5f));
  auto noClip = mixer.createSource();
  for (auto& s : {stopped, disabled, noClip}) {
    s->setLoop(true);
    s->play();
  }
  // play() has no effect on a source without a clip.
  EXPECT_FALSE(noClip->isPlaying());
  mixer.advance(0.05);
  EXPECT_TRUE(allEqual(tap(*stopped, 1024, 0), 0.5f));
  stopped->stop();
  disabled->setEnabled(false);
  mixer.advance(0.05);  // 2205 frames, more than read below
  for (auto* s : {never.get(), stopped.get(), disabled.get(), noClip.get()}) {
    // The stopped source held 0.5 in its tap before. Zeros here show that rendering goes on
    // feeding silence to the taps of sources that do not sound.
    EXPECT_TRUE(allEqual(tap(*s, 2048, 0), 0.0f));
    EXPECT_TRUE(allEqual(tap(*s, 2048, 1), 0.0f));
  }
  EXPECT_FALSE(stopped->isPlaying());
}

TEST(Mixer, ADisabledSourceHoldsItsPlaceAndResumes) {
  Mixer mixer;
  auto source = mixer.createSource(rampClip(44100));
  source->play();
  mixer.advance(0.25);
  const double at = source->time();
  EXPECT_DOUBLE_EQ(at, 0.25);
  source->setEnabled(false);
  mixer.advance(0.25);
  EXPECT_DOUBLE_EQ(source->time(), at);
  EXPECT_TRUE(source->isPlaying());
  source->setEnabled(true);
  mixer.advance(1.0 / 44100.0);
  EXPECT_FLOAT_EQ(tap(*source, 1, 0)[0], stored(11025.0f / 44100.0f));
}

TEST(Mixer, PitchSetsThePlaybackRateAndOneShotsEnd) {
  Mixer mixer;
  auto fast = mixer.createSource(rampClip(44100));
  auto looping = mixer.createSource(rampClip(44100));
  fast->setPitch(2.0f);
  looping->setPitch(1.5f);
  looping->setLoop(true);
  fast->play();
  looping->play();
  mixer.advance(0.25);
  EXPECT_DOUBLE_EQ(fast->time(), 0.5);
  EXPECT_FLOAT_EQ(tap(*fast, 1, 0)[0], stored(2.0f * 11024.0f / 44100.0f));
  mixer.advance(0.3);  // the one-shot runs out at 0.5 s
  EXPECT_FALSE(fast->isPlaying());
  EXPECT_TRUE(allEqual(tap(*fast, 2048, 0), 0.0f));
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_NEAR(looping->time(), std::fmod(0.55 * 1.5, 1.0), 1e-4);
  fast->setPitch(-4.0f);
  EXPECT_FLOAT_EQ(fast->pitch(), 0.01f);
}

TEST(Mixer, PlayRestartsAndANewClipStops) {
  Mixer mixer;
  auto source = mixer.createSource(rampClip(44100));
  source->play();
  mixer.advance(0.5);
  source->play();
  // play() on a source that is already playing rewinds at once, before anything is rendered.
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  mixer.advance(0.1);
  source->setClip(constantClip(0.3f));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST(Mixer, DestroyedSourcesAreForgottenSafely) {
  Mixer mixer;
  auto keep = mixer.createSource(constantClip(0.25f));
  keep->setLoop(true);
  keep->play();
  std::vector<std::shared_ptr<Source>> temporary;
  for (int i = 0; i < 16; ++i) {
    temporary.push_back(mixer.createSource(constantClip(0.01f)));
    temporary.back()->setLoop(true);
    temporary.back()->play();
  }
  std::vector<float> out(2 * 600);
  mixer.mix(out.data(), 600);
  EXPECT_TRUE(allEqual(out, 0.25f + 16 * stored(0.01f), 1e-5f));
  // Dropped between frames, in any order, including while others are still held.
  for (size_t i = 0; i < temporary.size(); i += 2) temporary[i].reset();
  mixer.mix(out.data(), 600);
  EXPECT_TRUE(allEqual(out, 0.25f + 8 * stored(0.01f), 1e-5f));
  temporary.clear();
  mixer.mix(out.data(), 600);
  EXPECT_TRUE(allEqual(out, 0.25f));
  keep.reset();
  mixer.advance(0.1);
  mixer.mix(out.data(), 600);
  EXPECT_TRUE(allEqual(out, 0.0f));
}

TEST(Mixer, ASourceOutlivesItsMixer) {
  std::shared_ptr<Source> source;
  {
    Mixer mixer;
    source = mixer.createSource(constantClip(0.5f));
    source->play();
    mixer.advance(0.01);
  }
  // The mixer is already destroyed here, so a source may not depend on it for stop() or for its
  // tap.
  source->stop();
  // stop() leaves the tap as it was: the silence comes with later rendering, and none follows
  // here.
  EXPECT_TRUE(allEqual(tap(*source, 64, 0), 0.5f));
}
