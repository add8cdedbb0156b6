// The driving-scene controller's pause, outcome and reward handlers, and how the level numbers
// in the progress store move from one play to the next. Depends on the car controller, the ads
// manager's slot and the progress store.
#include "driving/GamePlay.hpp"

#include "driving/Demonstration.hpp"
#include "driving/Player.hpp"
#include "driving/parking.hpp"
#include "engine/sound/AudioSource.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/core/Url.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/ProgressStore.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"
#include "scoring/RunScore.hpp"
#include "vehicle/CarController.hpp"

using engine::prefs::getInt;
using engine::prefs::setInt;

// Works by comparing the input's release count with the count seen in the previous frame, so
// several losses between two frames lead to one pause.
void GamePlay::update() {
  // Focus lost or sent to the background: the level waits for the player. (The back key reaches
  // the screen through its back actions: the head-up display's pauses, the pause panel's resumes.)
  const unsigned releases = engine::Input::current().releases();
  const bool focusLost = releases != releasesSeen_;
  // Taken over even when no pause follows: a loss during an outcome panel or a demonstration is
  // used up here and cannot open the pause panel later.
  releasesSeen_ = releases;
  if (focusLost && !paused_ && !GameComplete->activeSelf() && !GameOver->activeSelf() && !Demonstration::running()) PauseBtn();
}

void GamePlay::setPaused(bool paused) {
  paused_ = paused;
  // The car being driven, held where it is: time runs on while the panel is open, and a car
  // nobody drives must not roll into anything.
  engine::GameObject& car = drivenCar_.require();
  // A car with a Player is paused through it, because only the Player knows whether the car waits
  // for its respawn or has its level decided. Setting the controller directly on resume would hand
  // control back in both cases.
  if (auto* player = car.getComponent<::Player>()) {
    player->setPaused(paused);
    return;
  }
  auto& controller = car.requireComponent<vehicle::CarController>();
  controller.canControl = !paused;
  controller.setFrozen(paused);
}

// True from the moment an outcome is triggered, seconds before its panel opens. Finish line, bays
// and out-of-bounds handling ask this first, so a level won by one route is not won or lost again
// by another during the wait. A car or parking component that does not exist yet counts as
// undecided.
bool GamePlay::levelDecided() const {
  const engine::GameObject* car = drivenCar_.get();
  const auto* player = car ? car->getComponent<::Player>() : nullptr;
  const parking* bays = parking::instance.get();
  return (player && (player->GameOver || player->GameComplete)) || (bays && (bays->ppichoo || bays->GameOver));
}

void GamePlay::playSound(const std::string& objectName) {
  runtime().require(objectName).requireComponent<engine::AudioSource>().play();
}

void GamePlay::setWarningBeep(bool on) { runtime().require("sensor").requireComponent<engine::AudioSource>().setEnabled(on); }

// Player and parking both end here, three seconds after the win. A demonstration leaves before
// anything is stored, so it neither unlocks a level nor pays coins.
void GamePlay::openLevelComplete() {
  if (Demonstration::running()) return Demonstration::instance->End();  // shown, not won
  drivenCar_->requireComponent<vehicle::CarController>().canControl = false;
  PausePanel->setActive(false);  // the outcome replaces a pause that was open when it fell due
  paused_ = false;
  GameComplete->setActive(true);
  LevelsIncrement();
  if (auto* score = gameObject().getComponent<scoring::RunScore>()) score->levelCompleted();
  ShowRateuspanel();
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
}

// The reason is shown as given. Nothing here moves CurrentLevel, so the stored level is the same
// after a failure as before it.
void GamePlay::openLevelFailed(const std::string& reason, bool withInterstitial) {
  if (Demonstration::running()) return Demonstration::instance->End();
  drivenCar_->requireComponent<vehicle::CarController>().canControl = false;
  PausePanel->setActive(false);
  paused_ = false;
  GameOver->requireChild("Card").requireChild("FailReason").requireComponent<engine::Text>().text = reason;
  // PauseBtn reads this mark and offers ShowMe on later attempts at the same level.
  setInt(progress::failed(CurrentLevel), 1);
  GameOver->requireChild("Card").requireChild("ShowMe").setActive(true);
  GameOver->setActive(true);
  setInt(progress::LastLevel, getInt(progress::CurrentLevel) + 1);
  if (auto* score = gameObject().getComponent<scoring::RunScore>()) score->levelFailed();
  if (withInterstitial) {
    // The ad waits so that the panel is seen first. A button that leaves the scene earlier shows
    // it at once through FailedPanelAd; whichever comes first clears the flag, and the other does
    // nothing.
    failedAdPending_ = true;
    invoke("FailedPanelAd", failedAdDelay);
  }
  AdsManager::LogProgressionEvent(platform::ProgressionStatus::Fail, "Ostrelio", "Level0" + std::to_string(CurrentLevel));
}

void GamePlay::FailedPanelAd() {
  if (!failedAdPending_) return;
  failedAdPending_ = false;
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
}

void GamePlay::PauseBtn() {
  // Offered to a player who has lost this level before.
  PausePanel->requireChild("Card").requireChild("ShowMe").setActive(getInt(progress::failed(CurrentLevel)) == 1);
  PausePanel->setActive(true);
  setPaused(true);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
}

void GamePlay::ResumeBtn() {
  PausePanel->setActive(false);
  setPaused(false);
}

// Writes no level number: advanceLevel already moved CurrentLevel when the level was completed.
// After the last level it has not moved, and the same one is stored still.
void GamePlay::NextBtn() { runtime().loadScene(runtime().sceneIndex()); }

// CurrentLevel may have been advanced by a completion before this button is pressed, so it is
// overwritten from RestartLevel instead of being kept.
void GamePlay::Restartbtn() {
  FailedPanelAd();
  runtime().loadScene(runtime().sceneIndex());
  setInt(progress::CurrentLevel, getInt(progress::RestartLevel));
}

// The request comes first because Restartbtn leaves the running scene.
void GamePlay::ShowMe() {
  Demonstration::request();
  Restartbtn();
}

void GamePlay::Levelsbtn() {
  FailedPanelAd();
  runtime().loadScene("LevelSelection");
}

void GamePlay::Homesbtn() {
  FailedPanelAd();
  runtime().loadScene("MainMenu");
}
void GamePlay::BodyShopbtn() { runtime().loadScene("CarSelection"); }

// Moves the stored level on by one and stops at lastLevelIndex. LockLevels is only ever raised:
// completing level 3 with LockLevels at 9 stores CurrentLevel 4 and leaves 9 alone, so replaying
// an early level locks nothing.
void GamePlay::advanceLevel() {
  const int level = getInt(progress::CurrentLevel);
  if (level == progress::lastLevelIndex) return;
  setInt(progress::CurrentLevel, level + 1);
  engine::log::info(std::to_string(level + 1));
  if (getInt(progress::LockLevels) < level + 1) setInt(progress::LockLevels, level + 1);
}

void GamePlay::LevelsIncrement() {
  AdsManager::LogProgressionEvent(platform::ProgressionStatus::Complete, "Ostrelio", "Level0" + std::to_string(CurrentLevel));
  engine::log::info("levels Update");
  // Must run before advanceLevel, which changes the value read here. With CurrentLevel at 6, both
  // LastLevel and CurrentLevel end at 7; in the other order LastLevel would be 8.
  setInt(progress::LastLevel, getInt(progress::CurrentLevel) + 1);
  advanceLevel();
  // Outside advanceLevel and its early return, so the last level pays its coins too.
  setInt(progress::HighScore, getInt(progress::HighScore) + levelCoins);
  SetHighScore();
}

// The mark stays 0 until RateUS is pressed, so the panel returns after each completed level until
// then.
void GamePlay::ShowRateuspanel() {
  if (getInt(progress::RateUS) == 0) rateuspanel->setActive(true);
}

void GamePlay::RateUS() {
  setInt(progress::RateUS, 1);
  engine::openUrl(storePageUrl);
}

// Common path of the three video offers; `entry` is the ads manager's method for the kind of
// offer. Reward is stored before that call, so it is already in place when the ad starts.
void GamePlay::requestVideo(int rw, bool logKind, void (AdsManager::*entry)()) {
  setInt(progress::Reward, rw);
  if (logKind) engine::log::info(std::to_string(getInt(progress::Reward)));
  if (AdsManager* ads = AdsManager::instance.get()) {
    (ads->*entry)();
  } else {
    VideoAdNotAvailable();  // no ads manager in this run: the offer says so and carries on
  }
}

void GamePlay::ShowRewardedVideo(int rw) { requestVideo(rw, false, &AdsManager::ShowVideoGiveCashGP); }
void GamePlay::ShowRewardedVideoSkip(int rw) { requestVideo(rw, true, &AdsManager::ShowVideoSkiThisLevel); }
void GamePlay::ShowRewardedVideo2x(int rw) { requestVideo(rw, true, &AdsManager::ShowVideoGiveCashGP2x); }

// Skipping a level advances it as a win does, but pays no coins, logs no completion and leaves
// LastLevel as it was.
void GamePlay::RewardeResult() {
  VideoPanel->setActive(false);
  advanceLevel();
  runtime().loadScene("LevelSelection");
}

void GamePlay::RewardeResultCash() {
  setInt(progress::HighScore, getInt(progress::HighScore) + videoCoins);
  SetHighScore();
}

// Closes all three offers, since the call does not say which of them asked for the video.
void GamePlay::VideoAdNotAvailable() {
  freecashVP->setActive(false);
  VideoPanel2xCash->setActive(false);
  VideoPanel->setActive(false);
  VideoNotPanel->setActive(true);
}

// The strings are the names by which handlers are asked for: invoke("FailedPanelAd") in
// openLevelFailed needs exactly this spelling, and a renamed entry would no longer be found.
void GamePlay::describeOutcomes(engine::TypeBuilder<GamePlay>& b) {
  b.handler("PauseBtn", &GamePlay::PauseBtn)
      .handler("ResumeBtn", &GamePlay::ResumeBtn)
      .handler("NextBtn", &GamePlay::NextBtn)
      .handler("Restartbtn", &GamePlay::Restartbtn)
      .handler("Levelsbtn", &GamePlay::Levelsbtn)
      .handler("Homesbtn", &GamePlay::Homesbtn)
      .handler("BodyShopbtn", &GamePlay::BodyShopbtn)
      .handler("LevelsIncrement", &GamePlay::LevelsIncrement)
      .handler("ShowRateuspanel", &GamePlay::ShowRateuspanel)
      .handler("RateUS", &GamePlay::RateUS)
      .handler("ShowRewardedVideo", &GamePlay::ShowRewardedVideo)
      .handler("ShowRewardedVideoSkip", &GamePlay::ShowRewardedVideoSkip)
      .handler("ShowRewardedVideo2x", &GamePlay::ShowRewardedVideo2x)
      .handler("RewardeResult", &GamePlay::RewardeResult)
      .handler("RewardeResultCash", &GamePlay::RewardeResultCash)
      .handler("VideoAdNotAvailable", &GamePlay::VideoAdNotAvailable)
      .handler("FailedPanelAd", &GamePlay::FailedPanelAd)
      .handler("ShowMe", &GamePlay::ShowMe);
}
