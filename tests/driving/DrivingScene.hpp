// The driving scene as the game runs it headless: the real scene and content, every system
// but drawing, and a progress store of its own.
#pragma once
#include <gtest/gtest.h>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/store/ProgressStore.hpp"
#include "support/TempDir.hpp"

namespace driving_test {

class DrivingScene : public ::testing::Test {
 protected:
  void TearDown() override {
    world.reset();
    engine::prefs::use(nullptr);
  }
  // Keys written before the scene loads, as earlier screens would have left them.
  void open(const std::vector<std::pair<std::string, int>>& keys = {}, const std::string& scene = "GamePlay") {
    store = engine::ProgressStore::open(data.str());
    engine::prefs::use(store.get());
    for (const auto& [k, v] : keys) store->setInt(k, v);
    world = std::make_unique<engine::GameWorld>(std::string(CARPARK_BUILD_DIR) + "/content", 3, registerGameTypes);
    runtime = &world->runtime();
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    frames(1);
  }
  void frames(int n) { world->frames(n); }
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
  std::unique_ptr<engine::GameWorld> world;
  engine::Runtime* runtime = nullptr;
};

}  // namespace driving_test
