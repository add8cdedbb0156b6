// The driving scene headless: one frame of game code and physics with no drawing, and the raw
// physics step of the same level alone. The car drives a circle so the frames are busy.
#include <benchmark/benchmark.h>

#include <memory>

#include "GameTypes.hpp"
#include "engine/app/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/input/Input.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/UiSystem.hpp"

namespace {

struct DrivingScene {
  DrivingScene() {
    engine::log::setEcho(false);
    store = engine::ProgressStore::open(std::string(CARPARK_BUILD_DIR) + "/bench-data");
    engine::prefs::use(store.get());
    store->setInt("CurrentLevel", 2);
    const std::string content = std::string(CARPARK_BUILD_DIR) + "/content";
    sound = std::make_unique<engine::Audio>(content, false);
    runtime = std::make_unique<engine::Runtime>(content, 1);
    engine::registerEngineTypes(*runtime);
    registerGameTypes(*runtime);
    ui = std::make_unique<engine::UiSystem>(*runtime);
    ui->sprites().load(runtime->contentPath("sprites.json"));
    graphics = std::make_unique<engine::Graphics>(*runtime, *ui, nullptr);
    physics = std::make_unique<engine::Physics>(*runtime);
    for (engine::System* s : systems()) runtime->addSystem(s);
    runtime->loadBuildOrder();
    runtime->loadSceneNow("GamePlay");
    engine::Input::current().setKey(SDL_SCANCODE_UP, true);
    engine::Input::current().setKey(SDL_SCANCODE_LEFT, true);
    for (int i = 0; i < 120; ++i) runtime->frame(1.0f / 60.0f);
  }
  ~DrivingScene() {
    engine::Input::current().releaseAll();
    for (engine::System* s : systems()) runtime->removeSystem(s);
    runtime.reset();
    engine::prefs::use(nullptr);
  }
  std::vector<engine::System*> systems() { return {ui.get(), graphics.get(), sound.get(), physics.get()}; }

  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<engine::Audio> sound;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::Graphics> graphics;
  std::unique_ptr<engine::Physics> physics;
};

void DrivingSceneFrameHeadless(benchmark::State& state) {
  DrivingScene scene;
  for (auto _ : state) scene.runtime->frame(1.0f / 60.0f);
}
BENCHMARK(DrivingSceneFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void DrivingScenePhysicsStep(benchmark::State& state) {
  DrivingScene scene;
  for (auto _ : state) scene.physics->world().step();
}
BENCHMARK(DrivingScenePhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
