// Cost of planning a whole level (start to every bay in turn) for the largest car, one
// benchmark a level, and of making the open-ground cost table that planning keeps for a car.
// Depends on the autopilot's route planning, the game's types and Google Benchmark.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameRuntime.hpp"
#include "autopilot/LevelRoute.hpp"
#include "autopilot/ManoeuvreCosts.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/Template.hpp"

namespace {

engine::Runtime& runtime() {
  static const auto r = [] {
    auto rt = gameRuntime(std::string(CARPARK_BUILD_DIR) + "/content");
    rt->loadBuildOrder();
    rt->loadSceneNow("splash");
    return rt;
  }();
  return *r;
}

std::string levelName(int level) { return std::string("levels/Level") + (level < 10 ? "0" : "") + std::to_string(level); }

void BM_PlanLevel(benchmark::State& state) {
  autopilot::CarShape car;
  std::string error;
  if (!autopilot::carShapeOf(runtime(), "cars/Car2", car, error)) state.SkipWithError(error.c_str());
  const std::string level = levelName(static_cast<int>(state.range(0)));
  runtime().templates().get(level);  // read once, outside the timing
  for (auto _ : state) {
    const autopilot::Route route = autopilot::planRoute(runtime(), level, car);
    if (!route.complete()) state.SkipWithError("a bay has no plan");
    benchmark::DoNotOptimize(route.bays.size());
  }
}
BENCHMARK(BM_PlanLevel)->DenseRange(0, 29)->Unit(benchmark::kMillisecond);

// The open-ground costs the planner keeps for each car and way into a bay: made at the first plan
// that needs them, so the first bay of a run pays this once or twice on top of its planning.
void BM_ManoeuvreTable(benchmark::State& state) {
  autopilot::CarShape car;
  std::string error;
  if (!autopilot::carShapeOf(runtime(), "cars/Car2", car, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    const autopilot::ManoeuvreCosts table(car.turnRadius, -1, autopilot::MoveCosts{});
    benchmark::DoNotOptimize(table.cost({}, 1));
  }
}
BENCHMARK(BM_ManoeuvreTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
