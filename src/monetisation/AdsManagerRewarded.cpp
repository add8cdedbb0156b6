// The ads manager's rewarded videos of the second network: the dedicated entry points, each
// granting one fixed reward, and the generic one routed by scene and stored reward kind.
#include "driving/GamePlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/ProgressStore.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"

using platform::ShowResult;
using platform::zelto;

namespace {
constexpr const char* rewardedPlacement = "rewardedVideo";
constexpr int videoCoins = 200;
}  // namespace

platform::ShowOptions AdsManager::optionsFor(Result result) {
  std::weak_ptr<Component> self = weak_from_this();
  return {[self, result](ShowResult value) {
    auto owner = self.lock();
    if (!owner || owner->removed()) return;
    auto& manager = static_cast<AdsManager&>(*owner);
    manager.runtime().guard(&manager, "video result", [&] { (manager.*result)(value); });
  }};
}

void AdsManager::showRewardedVideo(Result result, void (AdsManager::*noVideo)()) {
  platform::ShowOptions options = optionsFor(result);
  // Readiness is asked of the default placement; the video shown is the rewarded one.
  if (auto* network = zelto(); network && network->isReady()) {
    network->show(rewardedPlacement, std::move(options));
    return;
  }
  (this->*noVideo)();
}

void AdsManager::openLevelSelectionNoVideoPanel() {
  engine::log::info("no level selection screen to open its no-video panel in");
}

void AdsManager::openGamePlayNoVideoPanel() { GamePlay::GP->VideoNotPanel->setActive(true); }

void AdsManager::openCarSelectionApology() {
  engine::log::info("no car selection screen to show its apology in");
}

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

namespace {

// The screen that asked may be gone by the time a result arrives; its slot then names a
// removed object and nothing is granted twice or to the wrong screen.
GamePlay* drivingScene(engine::Runtime& runtime) {
  GamePlay* scene = GamePlay::GP.get();
  if (runtime.sceneName() != "GamePlay" || !scene) {
    engine::log::info("video reward for the driving scene dropped: the loaded scene is '" + runtime.sceneName() + "'");
    return nullptr;
  }
  return scene;
}

void grant(engine::Runtime& runtime, engine::Component& screen, const char* handler) {
  runtime.callHandler(screen, handler, std::nullopt);
}

}  // namespace

void AdsManager::ResultUnlockLevels(ShowResult result) {
  if (result == ShowResult::Finished) engine::log::info("no level selection screen to unlock a level in");
}
void AdsManager::ResultAddCoins(ShowResult result) {
  if (result == ShowResult::Finished) engine::log::info("no level selection screen to pay coins in");
}
void AdsManager::ResultAddCoinsCS(ShowResult result) {
  if (result == ShowResult::Finished) engine::log::info("no car selection screen to pay coins in");
}
void AdsManager::ResultAddCoinsGP(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GamePlay* scene = drivingScene(runtime())) grant(runtime(), *scene, "RewardeResultCash");
}
void AdsManager::ResultAddCoinsGP2x(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GamePlay* scene = drivingScene(runtime())) grant(runtime(), *scene, "RewardeResultCash");
}
void AdsManager::ResultSkipThisLevel(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GamePlay* scene = drivingScene(runtime())) grant(runtime(), *scene, "RewardeResult");
}

void AdsManager::ShowRewardedAd() {
  auto* network = zelto();
  if (!network || !network->isReady("")) return;
  network->show(optionsFor(&AdsManager::HandleShowResult));
}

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
    engine::log::info("no level selection screen to grant reward kind " + std::to_string(getInt(progress::RewardLS)));
    LogProgressionEvent(complete, "OstrelioRV", "RWLS");
  } else if (scene == "CarSelection") {
    engine::log::info("no car selection screen to pay coins in");
    LogProgressionEvent(complete, "OstrelioRV", "RWCS");
  } else if (scene == "GamePlay") {
    GamePlay& driving = *GamePlay::GP;
    switch (getInt(progress::Reward)) {
      case 0:
        grant(runtime(), driving, "RewardeResultCash");
        break;
      case 1:
        grant(runtime(), driving, "RewardeResult");
        break;
      case 2:
        engine::prefs::setInt(progress::HighScore, getInt(progress::HighScore) + videoCoins);
        driving.SetHighScore();
        break;
      default:
        return;
    }
    LogProgressionEvent(complete, "OstrelioRV", "RWGP");
  }
}
