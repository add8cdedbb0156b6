/*
 * Runs the screen where a level is picked: it opens the level buttons up to the stored progress,
 * follows a two-page scroller, shows the coin balance and starts the driving scene. Waking reads
 * the stored progress into unlockLevels and sets up the buttons; later picks are checked against
 * that cached number. Picks, rewards and settings travel through stored integers, so the chosen
 * level is written before scene 3 is loaded. Video requests go out through AdsManager, while the
 * reward handlers change the stored progress or coins and then redraw what depends on them.
 */
#include "frontend/LevelSelection.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"
#include "frontend/LoadLevelWithRealProgressBar.hpp"
#include "frontend/StoredProgress.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"

using engine::prefs::getInt;
using engine::prefs::setInt;

namespace {
constexpr const char* screen = "LevelSelection";
}  // namespace

engine::Ref<LevelSelection> LevelSelection::instane;

void LevelSelection::awake() {
  instane = engine::Ref<LevelSelection>::to(this);
  runtime().time().timeScale = 1.0f;
  // Must run before a level can be picked, since playable() compares with the unlockLevels it
  // fills.
  refreshLevelButtons();
  ValueChangeCheck();
  HighScoreText->text = std::to_string(frontend::readBalance(screen));
  // Only a stored Shadow of exactly 1 selects the vertex-lit path; every other value keeps the
  // camera's default.
  CarCamera->requireComponent<engine::Camera>().renderingPath =
      getInt(progress::Shadow) == 1 ? engine::gfx::RenderPath::VertexLit : engine::Camera::defaultPath;
}

void LevelSelection::start() {
  lastPlayedlevel->text = "Your Last Played Level : " + std::to_string(getInt(progress::LastLevel));
  AdsManager::LogProgressionEvent(platform::ProgressionStatus::Start, "Ostrelio", screen);
}

int LevelSelection::storedLockLevels() const {
  // Never beyond the list: a stored 1000 unlocks every button there is and addresses no other.
  return frontend::readLockLevels(std::min(progress::lastLevelIndex, static_cast<int>(Buttons_Levels.size()) - 1), screen);
}

// Safe to repeat after progress grows, because it starts from entry 0 each time. With unlockLevels
// 3, entries 0 to 3 become clickable, entry 3 is the main action and entry 4 gets its child 2
// switched on. At 4, entry 3 loses the main action and entry 4 has that child switched off again.
void LevelSelection::refreshLevelButtons() {
  unlockLevels = storedLockLevels();
  for (int i = 0; i <= unlockLevels; ++i) {
    engine::GameObject& entry = *engine::at(Buttons_Levels, i, "Buttons_Levels");
    auto& button = entry.requireComponent<engine::Button>();
    button.interactable = true;
    button.mainAction = i == unlockLevels;  // the keyboard starts on the newest level
    entry.child(1).setActive(false);
    entry.child(2).setActive(false);
    if (engine::GameObject* stars = entry.findChild("Stars")) stars->setActive(true);
  }
  // The first test stops at the last level of the progress, the second at the end of the button
  // list; with everything unlocked there is no next entry to mark.
  if (unlockLevels <= progress::lastLevelIndex - 1 && unlockLevels + 1 < static_cast<int>(Buttons_Levels.size())) {
    engine::at(Buttons_Levels, unlockLevels + 1, "Buttons_Levels")->child(2).setActive(true);
  }
}

void LevelSelection::showPage(bool second) {
  RightArrow->setActive(!second);
  LeftArrow->setActive(second);
  Dot1->sprite = second ? GrayDOt : GreenDot;
  Dot2->sprite = second ? GreenDot : GrayDOt;
}

// Acts only at the two ends. At a position such as 0.4 the arrows and dots stay as they were, so
// they don't flicker during a drag.
void LevelSelection::ValueChangeCheck() {
  const float position = mainSlider->horizontalNormalizedPosition();
  if (position <= 0.0f) {
    showPage(false);
  } else if (position >= 1.0f) {
    showPage(true);
  }
}

void LevelSelection::ScrollerGoRight() {
  mainSlider->setHorizontalNormalizedPosition(1.0f);
  showPage(true);
}

void LevelSelection::ScrollerGoLeft() {
  mainSlider->setHorizontalNormalizedPosition(0.0f);
  showPage(false);
}

// Levels count from 0 and unlockLevels is itself playable: with 3, levels 0 to 3 pass, while -1
// and 4 are logged and refused.
bool LevelSelection::playable(int level) const {
  if (level >= 0 && level <= unlockLevels) return true;
  engine::log::error(std::string(screen) + ": level " + std::to_string(level) + " is not unlocked (0.." +
                     std::to_string(unlockLevels) + " are); it cannot be picked");
  return false;
}

// Stores the pick without leaving the screen; PlayGame then loads the scene with whatever level is
// stored. CurrentLevel does both in one step.
void LevelSelection::PlayBtn(int level) {
  if (playable(level)) setInt(progress::CurrentLevel, level);
}

void LevelSelection::CurrentLevel(int LoadLevel) {
  if (!playable(LoadLevel)) return;
  setInt(progress::CurrentLevel, LoadLevel);
  runtime().loadScene(3);
}

void LevelSelection::PlayGame() { runtime().loadScene(3); }

void LevelSelection::BackBS() { runtime().loadScene(1); }

// Flips the stored flag between 0 and 1; any other value is left alone.
void LevelSelection::showadd() {
  const int ads = getInt(progress::Ads);
  if (ads == 0) {
    setInt(progress::Ads, 1);
  } else if (ads == 1) {
    setInt(progress::Ads, 0);
  }
}

// The reward number is stored before the ads manager is called, so it is already in place when the
// video entry point runs. Without a manager the free-cash panel closes and the no-video panel
// opens instead.
void LevelSelection::requestVideo(int rw, void (AdsManager::*entryPoint)()) {
  setInt(progress::RewardLS, rw);
  if (AdsManager* ads = AdsManager::instance.get()) {
    (ads->*entryPoint)();
  } else {
    engine::log::info(std::string(screen) + ": no ads manager, so no video");
    videopanelfree->setActive(false);
    VideoAdNotAvailable();
  }
  engine::log::info("CurrentLoadReward = " + std::to_string(getInt(progress::RewardLS)));
}

void LevelSelection::ShowRewardedVideo(int rw) { requestVideo(rw, &AdsManager::ShowVideoUnlockLevels); }

void LevelSelection::ShowRewardedVideoFreeCash(int rw) { requestVideo(rw, &AdsManager::ShowVideoGiveCash); }

// Reads the stored progress afresh and raises it by one, but writes nothing at the last level. The
// refresh afterwards brings unlockLevels and the buttons into line.
void LevelSelection::RewardSettings() {
  const int unlocked = storedLockLevels();
  if (unlocked <= progress::lastLevelIndex - 1) setInt(progress::LockLevels, unlocked + 1);
  refreshLevelButtons();
}

void LevelSelection::RewardSettingsCash() {
  frontend::addCoins(200, screen);
  // Comes after the coins are added, because it reads the balance back from storage.
  SetHighScore();
  videopanelfree->setActive(false);
}

void LevelSelection::SetHighScore() {
  HighScoreText->text = std::to_string(frontend::readBalance(screen));
  runtime().require("CashSound").requireComponent<engine::AudioSource>().play();
}

void LevelSelection::VideoAdNotAvailable() {
  VideoPanel->setActive(false);
  VideoNotPanel->setActive(true);
}

// The argument counts from 0, the message from 1. With a stored 3, tapping level 6 gives "Finish
// level 4 to open level 7".
void LevelSelection::LockedLevel(int level) {
  const int next = storedLockLevels() + 1;  // the number of the first level not yet finished
  lockedToast->show("Finish level " + std::to_string(next) + " to open level " + std::to_string(level + 1));
}

void LevelSelection::LoadLevelWithRealProgressBar(int a) {
  startRoutine(frontend::LoadLevelWithRealProgressBar(*this, loadingScreenBG, fillImage, ao, a));
}

// unlockLevels and ao are left out of the registration: the first is worked out from stored
// progress, the second is handed to the loading routine.
void LevelSelection::describe(engine::TypeRegistry& types) {
  types.add<LevelSelection>("LevelSelection")
      .field("mainSlider", &LevelSelection::mainSlider)
      .field("GreenDot", &LevelSelection::GreenDot)
      .field("GrayDOt", &LevelSelection::GrayDOt)
      .field("Dot1", &LevelSelection::Dot1)
      .field("Dot2", &LevelSelection::Dot2)
      .field("LeftArrow", &LevelSelection::LeftArrow)
      .field("RightArrow", &LevelSelection::RightArrow)
      .field("lastPlayedlevel", &LevelSelection::lastPlayedlevel)
      .field("HighScoreText", &LevelSelection::HighScoreText)
      .field("Buttons_Levels", &LevelSelection::Buttons_Levels)
      .field("CarCamera", &LevelSelection::CarCamera)
      .field("videopanelfree", &LevelSelection::videopanelfree)
      .field("VideoPanel", &LevelSelection::VideoPanel)
      .field("VideoNotPanel", &LevelSelection::VideoNotPanel)
      .field("loadingScreenBG", &LevelSelection::loadingScreenBG)
      .field("fillImage", &LevelSelection::fillImage)
      .field("lockedToast", &LevelSelection::lockedToast)
      .handler("ValueChangeCheck", &LevelSelection::ValueChangeCheck)
      .handler("ScrollerGoRight", &LevelSelection::ScrollerGoRight)
      .handler("ScrollerGoLeft", &LevelSelection::ScrollerGoLeft)
      .handler("PlayBtn", &LevelSelection::PlayBtn)
      .handler("CurrentLevel", &LevelSelection::CurrentLevel)
      .handler("PlayGame", &LevelSelection::PlayGame)
      .handler("BackBS", &LevelSelection::BackBS)
      .handler("showadd", &LevelSelection::showadd)
      .handler("ShowRewardedVideo", &LevelSelection::ShowRewardedVideo)
      .handler("ShowRewardedVideoFreeCash", &LevelSelection::ShowRewardedVideoFreeCash)
      .handler("RewardSettings", &LevelSelection::RewardSettings)
      .handler("RewardSettingsCash", &LevelSelection::RewardSettingsCash)
      .handler("SetHighScore", &LevelSelection::SetHighScore)
      .handler("VideoAdNotAvailable", &LevelSelection::VideoAdNotAvailable)
      .handler("LoadLevelWithRealProgressBar", &LevelSelection::LoadLevelWithRealProgressBar)
      .handler("LockedLevel", &LevelSelection::LockedLevel);
}
