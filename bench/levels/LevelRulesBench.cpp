// What holding a level to the level rules adds to playing it: the whole check as the driving scene
// runs it (a build off the scene, the content rules, reachability), and the reachability grid
// alone, per level.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/data/Template.hpp"
#include "levels/LevelRules.hpp"

namespace {

// As in the game: the drawing's meshes (kept from one check to the next), no scene.
engine::GameWorld& world() {
  static engine::GameWorld w(std::string(CARPARK_BUILD_DIR) + "/content", 1, registerGameTypes);
  return w;
}
engine::Runtime& runtime() { return world().runtime(); }

std::string levelName(const benchmark::State& state) {
  const auto level = state.range(0);
  return std::string("levels/Level") + (level < 10 ? "0" : "") + std::to_string(level);
}

void BM_LevelRules(benchmark::State& state) {
  const std::string level = levelName(state);
  runtime().templates().get(level);  // the file is read when the scene first plays it, not per check
  for (auto _ : state) {
    const auto refusals = levels::refusalsOf(runtime(), level);
    if (!refusals.empty()) state.SkipWithError(refusals.front().c_str());
    benchmark::DoNotOptimize(refusals.size());
  }
}
BENCHMARK(BM_LevelRules)->DenseRange(0, 29)->Unit(benchmark::kMillisecond);

void BM_LevelReachability(benchmark::State& state) {
  std::vector<levels::Problem> problems;
  const auto level = levels::readLevel(runtime(), world().graphics().meshes(), levelName(state), problems);
  if (!level) return state.SkipWithError(problems.front().message.c_str());
  for (auto _ : state) {
    problems.clear();
    levels::checkReachability(*level, problems);
    benchmark::DoNotOptimize(problems.size());
  }
}
BENCHMARK(BM_LevelReachability)->DenseRange(0, 29)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
