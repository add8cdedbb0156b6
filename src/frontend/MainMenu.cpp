/*
 * Seeds the settings on the first run, shows the coin balance and turns button presses into scene
 * changes, outgoing links or a quit request. The addresses it opens are fields registered in
 * describe, so they are not fixed in the code.
 */
#include "frontend/MainMenu.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Url.hpp"
#include "engine/store/ProgressStore.hpp"
#include "frontend/StoredProgress.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"
#include "engine/core/TypeRegistry.hpp"

using engine::prefs::getInt;
using engine::prefs::setFloat;
using engine::prefs::setInt;

void MainMenu::start() {
  if (auto* ads = AdsManager::instance.get()) ads->HideBanner();
  // GameStart marks that the defaults were written; while it reads 0 they are stored, and setting
  // it to 1 keeps later starts from overwriting the player's own choices.
  if (getInt(progress::GameStart) == 0) {
    setInt(progress::Shadow, 1);
    setFloat(progress::AudioListenerValue, 1.0f);
    setInt(progress::GameStart, 1);
  }
  AdsManager::LogProgressionEvent(platform::ProgressionStatus::Start, "Ostrelio", "MainMenu");
  HighScoreText->text = std::to_string(frontend::readBalance("MainMenu"));
}

// The level-selection scene opens one second after the press, through the handler registered under
// this name.
void MainMenu::Select() { invoke("loadlevelsection", 1.0f); }

void MainMenu::loadlevelsection() { runtime().loadScene(2); }

void MainMenu::RateUS() {
  // The flag is written before the page opens, so it is stored whatever the player does there.
  setInt(progress::RateUS, 1);
  engine::openUrl(storePageUrl);
}

void MainMenu::MoreGames() { engine::openUrl(makerStoreUrl); }

void MainMenu::FB() { engine::openUrl(socialPageUrl); }

void MainMenu::QuitGame() {
  engine::log::info("MainMenu: the player leaves the game");
  runtime().requestQuit();
}

void MainMenu::describe(engine::TypeRegistry& types) {
  types.add<MainMenu>("MainMenu")
      .field("Loading", &MainMenu::Loading)
      .field("SoundON", &MainMenu::SoundON)
      .field("SoundOFF", &MainMenu::SoundOFF)
      .field("storePageUrl", &MainMenu::storePageUrl)
      .field("makerStoreUrl", &MainMenu::makerStoreUrl)
      .field("socialPageUrl", &MainMenu::socialPageUrl)
      .field("HighScoreText", &MainMenu::HighScoreText)
      .handler("Select", &MainMenu::Select)
      .handler("loadlevelsection", &MainMenu::loadlevelsection)
      .handler("RateUS", &MainMenu::RateUS)
      .handler("MoreGames", &MainMenu::MoreGames)
      .handler("FB", &MainMenu::FB)
      .handler("QuitGame", &MainMenu::QuitGame);
}
