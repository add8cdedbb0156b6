// A game world with the local ad networks attached, as the app wires them, over the real
// content and a progress store of its own; drawing is off.
#pragma once
#include <gtest/gtest.h>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "platform/localads/LocalAds.hpp"
#include "platform/localads/LocalKovraAds.hpp"
#include "platform/localads/LocalZeltoAds.hpp"
#include "support/JsonLines.hpp"
#include "support/TempDir.hpp"

namespace ads_test {

class AdWorld : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setEcho(false); }
  void TearDown() override {
    if (ads) ads->detach();
    world.reset();
    platform::useKovra(nullptr);
    platform::useZelto(nullptr);
    ads.reset();
    engine::prefs::use(nullptr);
    engine::log::setEcho(true);
  }
  void open(const std::string& scene, const std::vector<std::pair<std::string, int>>& keys = {}) {
    store = engine::ProgressStore::open(data.str());
    engine::prefs::use(store.get());
    for (const auto& [k, v] : keys) store->setInt(k, v);
    ads = std::make_unique<platform::localads::LocalAds>(data.str());
    platform::useKovra(&ads->first());
    platform::useZelto(&ads->second());
    world = std::make_unique<engine::GameWorld>(std::string(CARPARK_BUILD_DIR) + "/content", 3, registerGameTypes);
    runtime = &world->runtime();
    ads->attach(*runtime);
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    frames(1);
  }
  // The way the game gets there: the main menu starts the ads manager, the networks load.
  void openDrivingScene(const std::vector<std::pair<std::string, int>>& keys) {
    open("MainMenu", keys);
    seconds(0.6);
    runtime->loadScene("GamePlay");
    frames(2);
  }
  void frames(int n) { world->frames(n); }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  platform::localads::AdStage& stage() { return *ads->stage(); }
  // The ledger's lines as "network event placement".
  std::vector<std::string> ledger(const std::string& event = "") const {
    std::vector<std::string> out;
    for (const auto& e : testing_support::readJsonLines(data.file("ads.jsonl"))) {
      if (!event.empty() && e["event"] != event) continue;
      out.push_back(e["network"].get<std::string>() + " " + e["event"].get<std::string>() + " " + e.value("placement", ""));
    }
    return out;
  }
  static std::size_t logged(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : engine::log::lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  testing_support::TempDir data;
  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<platform::localads::LocalAds> ads;
  std::unique_ptr<engine::GameWorld> world;
  engine::Runtime* runtime = nullptr;
};

}  // namespace ads_test
