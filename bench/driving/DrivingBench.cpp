// The driving scene headless: one frame of game code and physics with no drawing, and the raw
// physics step of the same level alone. The car drives a circle so the frames are busy.
#include <benchmark/benchmark.h>

#include <memory>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/ProgressStore.hpp"

namespace {

struct DrivingScene {
  DrivingScene() {
    engine::log::setEcho(false);
    store = engine::ProgressStore::open(std::string(CARPARK_BUILD_DIR) + "/bench-data");
    engine::prefs::use(store.get());
    store->setInt("CurrentLevel", 2);
    world = std::make_unique<engine::GameWorld>(std::string(CARPARK_BUILD_DIR) + "/content", 1, registerGameTypes);
    world->runtime().loadBuildOrder();
    world->runtime().loadSceneNow("GamePlay");
    engine::Input::current().setKey(SDL_SCANCODE_UP, true);
    engine::Input::current().setKey(SDL_SCANCODE_LEFT, true);
    world->frames(120);
  }
  ~DrivingScene() {
    engine::Input::current().releaseAll();
    world.reset();
    engine::prefs::use(nullptr);
  }

  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<engine::GameWorld> world;
};

void DrivingSceneFrameHeadless(benchmark::State& state) {
  DrivingScene scene;
  for (auto _ : state) scene.world->frames(1);
}
BENCHMARK(DrivingSceneFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void DrivingScenePhysicsStep(benchmark::State& state) {
  DrivingScene scene;
  for (auto _ : state) scene.world->physics().world().step();
}
BENCHMARK(DrivingScenePhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
