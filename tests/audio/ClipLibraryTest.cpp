// The game's clips from content: all there, audible, of a plausible length, loops without a
// click, the same on every run. Depends on engine_audio and content/sounds/recipes.json.
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/ClipRecipe.hpp"
#include "engine/audio/Synthesizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

using namespace engine::audio;

namespace {

// CARPARK_BUILD_DIR must be a string literal, because it is joined to the path simply by standing
// next to it.
const std::string kRecipes = CARPARK_BUILD_DIR "/content/sounds/recipes.json";

// Loads the recipes once for the whole suite and shares the library between its tests, which only
// read from it. The load result and its message are kept in statics, so the first test can report
// why a load failed.
class GameClips : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new ClipLibrary;
    std::string error;
    loaded_ = library_->loadRecipes(kRecipes, error);
    error_ = error;
  }
  static void TearDownTestSuite() { delete library_; }

  static ClipLibrary* library_;
  static bool loaded_;
  static std::string error_;
};

ClipLibrary* GameClips::library_ = nullptr;
bool GameClips::loaded_ = false;
std::string GameClips::error_;

// Root mean square of one channel, summed in double so that long clips lose little precision. A
// constant 0.3 gives 0.3. The clip must have at least one frame, or the division has no meaning.
double rms(const Clip& clip, int channel) {
  double sum = 0.0;
  for (int i = 0; i < clip.frames(); ++i) sum += double(clip.sample(i, channel)) * clip.sample(i, channel);
  return std::sqrt(sum / clip.frames());
}

// How far the jump from the last frame to the first exceeds the steps next to it; a click at the
// seam is a jump several times the largest neighbouring step.
double seamJumpRatio(const Clip& clip, int channel) {
  const int n = clip.frames();
  // The small floor keeps the final division defined when the samples at both ends do not change
  // at all.
  double neighbour = 1e-6;
  // Looks at 31 steps at each end; the last pass reads frames 31 and n - 32, so the clip needs at
  // least 32 frames.
  for (int i = 1; i < 32; ++i) {
    neighbour = std::max<double>(neighbour, std::abs(clip.sample(i, channel) - clip.sample(i - 1, channel)));
    neighbour = std::max<double>(neighbour, std::abs(clip.sample(n - i, channel) - clip.sample(n - i - 1, channel)));
  }
  return std::abs(clip.sample(0, channel) - clip.sample(n - 1, channel)) / neighbour;
}

}  // namespace

TEST_F(GameClips, EveryRequiredClipIsThereAudibleAndOfPlausibleLength) {
  ASSERT_TRUE(loaded_) << error_;
  struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Expect expected[] = {
      {"engine", 0.5, 4.0}, {"beep", 0.05, 1.0},  {"crash", 0.3, 2.0},  {"crash1", 0.3, 2.0}, {"crash2", 0.3, 2.0},
      {"crash3", 0.3, 2.0}, {"crash4", 0.3, 2.0}, {"crash5", 0.3, 2.0}, {"crash6", 0.3, 2.0}, {"coin", 0.1, 1.0},
      {"finish", 1.0, 5.0}, {"click", 0.01, 0.2}, {"music", 4.0, 8.5},
  };
  for (const Expect& e : expected) {
    const auto clip = library_->find(e.name);
    ASSERT_NE(clip, nullptr) << e.name;
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_GE(clip->duration(), e.minSeconds) << e.name;
    EXPECT_LE(clip->duration(), e.maxSeconds) << e.name;
    float peak = 0.0f;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(float(s) * Clip::kStep));
    EXPECT_GT(peak, 0.3f) << e.name;
    EXPECT_LE(peak, 1.0f) << e.name;
    // The peak covers all channels together and one loud sample can reach it; the level per
    // channel also catches a silent side or a clip that is little more than a single tick.
    for (int c = 0; c < clip->channels(); ++c) EXPECT_GT(rms(*clip, c), 0.02) << e.name << " channel " << c;
  }
  EXPECT_EQ(library_->find("no such clip"), nullptr);
}

TEST_F(GameClips, TheSevenCrashesAllDiffer) {
  // Equal sample vectors collapse into one entry, so two crashes with the same sound under
  // different names bring the count below seven.
  std::set<std::vector<std::int16_t>> distinct;
  for (const char* name : {"crash", "crash1", "crash2", "crash3", "crash4", "crash5", "crash6"}) {
    const auto clip = library_->find(name);
    ASSERT_NE(clip, nullptr) << name;
    distinct.insert(clip->samples());
  }
  EXPECT_EQ(distinct.size(), 7u);
}

TEST_F(GameClips, LoopsRepeatWithoutAClick) {
  for (const char* name : {"music", "engine"}) {
    const auto clip = library_->find(name);
    ASSERT_NE(clip, nullptr) << name;
    for (int c = 0; c < clip->channels(); ++c) {
      // The ratio allows a jump in proportion to the steps around it, which could be large in a
      // noisy clip; the absolute limit on the next line bounds the jump itself.
      EXPECT_LT(seamJumpRatio(*clip, c), 1.5) << name << " channel " << c;
      EXPECT_LT(std::abs(clip->sample(0, c) - clip->sample(clip->frames() - 1, c)), 0.02f) << name;
    }
  }
}

TEST(ClipSeam, AClickAtTheSeamIsCaught) {
  // A 100 Hz sine cut off mid-cycle: the loop jumps from near 0.6 back to 0.
  std::vector<float> samples(4410 + 100);
  // At 44100 frames per second one cycle takes 441 frames, so 4510 frames are ten cycles and 100
  // frames more.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(std::sin(2 * M_PI * 100.0 * i / kSampleRate));
  // The last sample is about 0.99 and the first is 0, while neighbouring steps stay near 0.014,
  // which puts the ratio at roughly 70.
  EXPECT_GT(seamJumpRatio(Clip("cut", 1, samples), 0), 5.0);
  samples.resize(4410);  // whole cycles
  // Ten full cycles end one step before zero, so the seam is a step like its neighbours and the
  // ratio is about 1.
  EXPECT_LT(seamJumpRatio(Clip("whole", 1, samples), 0), 1.5);
}

TEST_F(GameClips, MusicIsStereoAndPanned) {
  const auto music = library_->find("music");
  ASSERT_NE(music, nullptr);
  // Stops the test here for a mono clip, since the loop below reads channel 1.
  ASSERT_EQ(music->channels(), 2);
  int differ = 0;
  // Each comparison adds 0 or 1. More than half of the frames must differ between left and right,
  // so two identical channels, or a brief difference, do not pass as panned.
  for (int i = 0; i < music->frames(); ++i) differ += music->sample(i, 0) != music->sample(i, 1);
  EXPECT_GT(differ, music->frames() / 2);
}

TEST_F(GameClips, SynthesisIsTheSameOnEveryRunAndThreadCount) {
  std::ifstream in(kRecipes);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ClipRecipe> recipes;
  std::string error;
  ASSERT_TRUE(parseRecipes(text.str(), kRecipes, recipes, error)) << error;
  // Eight threads here, one recipe at a time below, and the library's own load: all three must
  // give identical samples. The results must also come back in recipe order, because they are
  // compared by index.
  const std::vector<Clip> parallel = synthesizeAll(recipes, 8);
  ASSERT_EQ(parallel.size(), recipes.size());
  for (size_t i = 0; i < recipes.size(); ++i) {
    const Clip alone = synthesize(recipes[i]);
    EXPECT_EQ(parallel[i].name(), recipes[i].name);
    EXPECT_TRUE(alone.samples() == parallel[i].samples()) << recipes[i].name;
    EXPECT_TRUE(library_->find(recipes[i].name)->samples() == alone.samples()) << recipes[i].name;
  }
}

TEST(ClipLibrary, MissingFileAndBadClipsAreReported) {
  ClipLibrary library;
  std::string error;
  EXPECT_FALSE(library.loadRecipes("no/such/recipes.json", error));
  EXPECT_EQ(error, "no/such/recipes.json: cannot read the file");
  // Emptied so that the second check cannot be met by text left from the first failure.
  error.clear();
  // One valid clip and one with a field the parser does not know: the load as a whole returns
  // false and names the clip and the field, yet "tick" remains in the library.
  EXPECT_FALSE(library.loadRecipeText(R"({"clips": {
        "tick": {"duration": 0.05, "layers": [{"wave": "noise", "adsr": {"decay": 0.01, "sustain": 0}}]},
        "tock": {"duration": 0.05, "layers": [{"wave": "noise", "volume": 1}]}}})",
                                      "inline", error));
  EXPECT_EQ(error, "inline: clip 'tock': layers[0].volume: unknown field");
  EXPECT_EQ(library.names(), std::vector<std::string>{"tick"});
}
