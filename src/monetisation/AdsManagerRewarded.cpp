// The ads manager's rewarded videos of the second network: the dedicated entry points, each
// granting one fixed reward, and the generic one routed by scene and stored reward kind.
#include "driving/GamePlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/ProgressStore.hpp"
#include "frontend/CarSelection.hpp"
#include "frontend/LevelSelection.hpp"
#include "monetisation/AdsManager.hpp"
#include "monetisation/LoadedScreen.hpp"
#include "progress/Keys.hpp"

using platform::ShowResult;
using platform::zelto;

namespace {

// Used by the dedicated offers alone; the generic video passes no placement when it is shown.
constexpr const char* rewardedPlacement = "rewardedVideo";
// Paid only for reward kind 2 in the driving scene. The other grants are made by the screens' own
// methods.
constexpr int videoCoins = 200;

// These three return null unless the named scene is the loaded one, so callers test the pointer
// and a late result is dropped.
LevelSelection* levelSelection(const engine::Runtime& r) { return loadedScreen(r, "LevelSelection", LevelSelection::instane); }
CarSelection* carSelection(const engine::Runtime& r) { return loadedScreen(r, "CarSelection", CarSelection::instance); }
GamePlay* drivingScene(const engine::Runtime& r) { return loadedScreen(r, "GamePlay", GamePlay::GP); }

}  // namespace

// Wraps a result method in a callback the network can keep for as long as the video runs, which
// may be longer than the manager lives.
platform::ShowOptions AdsManager::optionsFor(Result result) {
  // A weak reference, so a pending video doesn't keep the manager alive.
  std::weak_ptr<Component> self = weak_from_this();
  return {[self, result](ShowResult value) {
    auto owner = self.lock();
    // Two cases end here: the manager is gone, or it still exists but has been removed. Past this
    // point, owner holds it alive until the handler returns.
    if (!owner || owner->removed()) return;
    auto& manager = static_cast<AdsManager&>(*owner);
    manager.runtime().guard(&manager, "video result", [&] { (manager.*result)(value); });
  }};
}

// Takes one of two paths: the video starts and result is called with its outcome, or noVideo runs
// at once and result is never used.
void AdsManager::showRewardedVideo(Result result, void (AdsManager::*noVideo)()) {
  platform::ShowOptions options = optionsFor(result);
  // Readiness is asked of the default placement; the video shown is the rewarded one.
  if (auto* network = zelto(); network && network->isReady()) {
    network->show(rewardedPlacement, std::move(options));
    return;
  }
  (this->*noVideo)();
}

// Reached from both offers of the level selection, unlocking and cash.
void AdsManager::openLevelSelectionNoVideoPanel() {
  if (LevelSelection* screen = levelSelection(runtime())) screen->VideoNotPanel->setActive(true);
}

void AdsManager::openGamePlayNoVideoPanel() {
  if (GamePlay* scene = drivingScene(runtime())) scene->VideoNotPanel->setActive(true);
}

void AdsManager::openCarSelectionApology() {
  if (CarSelection* screen = carSelection(runtime())) screen->SooryVideoPanelShow();
}

// Each entry point pairs a result with the fallback of the same screen, so the reward and the
// no-video message can't end up in different scenes. A new offer needs both halves.
void AdsManager::ShowVideoUnlockLevels() {
  showRewardedVideo(&AdsManager::ResultUnlockLevels, &AdsManager::openLevelSelectionNoVideoPanel);
}
void AdsManager::ShowVideoGiveCash() {
  showRewardedVideo(&AdsManager::ResultAddCoins, &AdsManager::openLevelSelectionNoVideoPanel);
}
void AdsManager::ShowVideoGiveCashCS() {
  showRewardedVideo(&AdsManager::ResultAddCoinsCS, &AdsManager::openCarSelectionApology);
}
void AdsManager::ShowVideoGiveCashGP() {
  showRewardedVideo(&AdsManager::ResultAddCoinsGP, &AdsManager::openGamePlayNoVideoPanel);
}
void AdsManager::ShowVideoGiveCashGP2x() {
  showRewardedVideo(&AdsManager::ResultAddCoinsGP2x, &AdsManager::openGamePlayNoVideoPanel);
}
void AdsManager::ShowVideoSkiThisLevel() {
  showRewardedVideo(&AdsManager::ResultSkipThisLevel, &AdsManager::openGamePlayNoVideoPanel);
}

// Only a finished video pays; skipped and failed ones end here silently. The screen is looked up
// now and not when the video started, because the player may have changed scene meanwhile.
void AdsManager::ResultUnlockLevels(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (LevelSelection* screen = levelSelection(runtime())) screen->RewardSettings();
}
void AdsManager::ResultAddCoins(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (LevelSelection* screen = levelSelection(runtime())) screen->RewardSettingsCash();
}
void AdsManager::ResultAddCoinsCS(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (CarSelection* screen = carSelection(runtime())) screen->GiveFreeCash();
}
void AdsManager::ResultAddCoinsGP(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GamePlay* scene = drivingScene(runtime())) scene->RewardeResultCash();
}
// Pays what the single coin offer pays, not twice as much.
void AdsManager::ResultAddCoinsGP2x(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GamePlay* scene = drivingScene(runtime())) scene->RewardeResultCash();
}
void AdsManager::ResultSkipThisLevel(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GamePlay* scene = drivingScene(runtime())) scene->RewardeResult();
}

// Unlike the dedicated offers, this one opens no panel when no video is ready; the call simply
// ends.
void AdsManager::ShowRewardedAd() {
  auto* network = zelto();
  if (!network || !network->isReady("")) return;
  network->show(optionsFor(&AdsManager::HandleShowResult));
}

// The reward is chosen when the result arrives, from the scene loaded then and the kind stored
// then. A scene other than the three below gets no reward and no progression event.
void AdsManager::HandleShowResult(ShowResult result) {
  using engine::prefs::getInt;
  if (result == ShowResult::Failed) {
    engine::log::error("The ad failed to be shown.");
    return;
  }
  if (result == ShowResult::Skipped) {
    engine::log::info("The ad was skipped before reaching the end.");
    return;
  }
  engine::log::info("The ad was successfully shown.");
  const std::string& scene = runtime().sceneName();
  const auto complete = platform::ProgressionStatus::Complete;
  if (scene == "LevelSelection") {
    LevelSelection& screen = *LevelSelection::instane;
    // Kind 1 calls RewardSettings and kind 2 RewardSettingsCash, the same grants that the
    // dedicated unlock and cash offers make.
    const int kind = getInt(progress::RewardLS);
    if (kind == 1) screen.RewardSettings();
    if (kind == 2) screen.RewardSettingsCash();
    LogProgressionEvent(complete, "OstrelioRV", "RWLS");
  } else if (scene == "CarSelection") {
    CarSelection::instance->GiveFreeCash();
    LogProgressionEvent(complete, "OstrelioRV", "RWCS");
  } else if (scene == "GamePlay") {
    GamePlay& driving = *GamePlay::GP;
    // Whoever starts the video has to store the kind beforehand: 0 for the cash result, 1 for
    // RewardeResult, 2 for coins added straight to the stored total.
    switch (getInt(progress::Reward)) {
      case 0:
        driving.RewardeResultCash();
        break;
      case 1:
        driving.RewardeResult();
        break;
      case 2:
        // A stored total of 1500 becomes 1700. The new value is written before SetHighScore is
        // called on the scene.
        engine::prefs::setInt(progress::HighScore, getInt(progress::HighScore) + videoCoins);
        driving.SetHighScore();
        break;
      default:
        // Returns instead of breaking, so an unknown kind, which pays nothing, isn't reported as a
        // completed reward either.
        return;
    }
    LogProgressionEvent(complete, "OstrelioRV", "RWGP");
  }
}
