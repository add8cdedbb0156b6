// Audio costs: synthesising every clip of content at start, and mixing eight sources for one
// 60 Hz frame. Depends on engine_audio, Google Benchmark and the copied sound recipes.
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/ClipRecipe.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/Synthesizer.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

using namespace engine::audio;

namespace {

const std::string kRecipes = CARPARK_CONTENT_DIR "/sounds/recipes.json";

std::string recipeText() {
  std::ifstream in(kRecipes);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the game does at start: parse and synthesise on the library's threads.
void SynthesiseAllClips(benchmark::State& state) {
  const std::string text = recipeText();
  for (auto _ : state) {
    ClipLibrary library;
    std::string error;
    if (!library.loadRecipeText(text, kRecipes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(library);
  }
}
BENCHMARK(SynthesiseAllClips)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on a given number of threads, parse excluded.
void SynthesiseAllClipsOnThreads(benchmark::State& state) {
  std::vector<ClipRecipe> recipes;
  std::string error;
  parseRecipes(recipeText(), kRecipes, recipes, error);
  for (auto _ : state) benchmark::DoNotOptimize(synthesizeAll(recipes, unsigned(state.range(0))));
}
BENCHMARK(SynthesiseAllClipsOnThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eight sources playing at once, some resampled, for one frame of game time (735 frames).
void MixEightSourcesPerFrame(benchmark::State& state) {
  ClipLibrary library;
  std::string error;
  library.loadRecipes(kRecipes, error);
  Mixer mixer;
  std::vector<std::shared_ptr<Source>> sources;
  const char* names[] = {"music", "engine", "engine", "crash", "crash3", "coin", "beep", "finish"};
  for (int i = 0; i < 8; ++i) {
    sources.push_back(mixer.createSource(library.find(names[i])));
    sources.back()->setLoop(true);
    sources.back()->setPitch(1.0f + 0.13f * float(i));
    sources.back()->setVolume(0.6f);
    sources.back()->play();
  }
  for (auto _ : state) benchmark::DoNotOptimize(mixer.advance(1.0 / 60.0));
}
BENCHMARK(MixEightSourcesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
