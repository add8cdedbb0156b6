// The driving scene as the game runs it headless: the real scene and content, every system
// but drawing, and a progress store of its own.
#pragma once
#include <gtest/gtest.h>

#include "GameTypes.hpp"
#include "engine/app/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TempDir.hpp"

namespace driving_test {

class DrivingScene : public ::testing::Test {
 protected:
  void TearDown() override {
    if (runtime) {
      for (engine::System* s : {static_cast<engine::System*>(ui.get()), static_cast<engine::System*>(graphics.get()),
                                static_cast<engine::System*>(sound.get()), static_cast<engine::System*>(physics.get())}) {
        runtime->removeSystem(s);
      }
    }
    runtime.reset();
    engine::prefs::use(nullptr);
  }
  // Keys written before the scene loads, as earlier screens would have left them.
  void open(const std::vector<std::pair<std::string, int>>& keys = {}, const std::string& scene = "GamePlay") {
    store = engine::ProgressStore::open(data.str());
    engine::prefs::use(store.get());
    for (const auto& [k, v] : keys) store->setInt(k, v);
    const std::string content = std::string(CARPARK_BUILD_DIR) + "/content";
    sound = std::make_unique<engine::Audio>(content, false);
    runtime = std::make_unique<engine::Runtime>(content, 3);
    engine::registerEngineTypes(*runtime);
    registerGameTypes(*runtime);
    ui = std::make_unique<engine::UiSystem>(*runtime);
    ui->sprites().load(runtime->contentPath("sprites.json"));
    graphics = std::make_unique<engine::Graphics>(*runtime, *ui, nullptr);
    physics = std::make_unique<engine::Physics>(*runtime);
    for (engine::System* s : {static_cast<engine::System*>(ui.get()), static_cast<engine::System*>(graphics.get()),
                              static_cast<engine::System*>(sound.get()), static_cast<engine::System*>(physics.get())}) {
      runtime->addSystem(s);
    }
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = path.find('/') == std::string::npos ? runtime->find(path) : runtime->findByPath(path);
    if (!o) throw std::runtime_error("no active object " + path);
    return *o;
  }
  bool active(const std::string& path) {
    auto* o = engine::findByPath(runtime->roots(), path, false);
    return o && o->activeInHierarchy();
  }

  testing_support::TempDir data;
  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<engine::Audio> sound;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::Graphics> graphics;
  std::unique_ptr<engine::Physics> physics;
};

}  // namespace driving_test
