/*
 * Answers readiness and shows ads by placement, without load calls from the game. initialize gives
 * each placement a time from which it can be ready, isReady compares that with the stage's clock
 * and the configured fill, and show sets the next time. Results go back through the stage's queue
 * to the callback in the options.
 */
#include "platform/localads/LocalZeltoAds.hpp"

#include "engine/core/Log.hpp"
#include "platform/localads/FullScreenNotices.hpp"
#include "platform/localads/LocalAds.hpp"

namespace platform::localads {
namespace {
std::string placementOf(const std::string& id) { return id.empty() ? LocalZeltoAds::defaultPlacement : id; }
}  // namespace

void LocalZeltoAds::initialize(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  initialized_ = true;
  ads_.ledger().write(Network::Second, "initialize", "", "", {{"gameId", gameId}, {"testMode", testMode}});
  // With no stage yet the times count from zero, where a new stage's clock starts. At clock 3.0
  // and a load of 0.5 seconds, placements become ready at 3.5.
  const double now = ads_.stage() ? ads_.stage()->clock() : 0.0;
  for (const auto& placement : AdSettings::placements(Network::Second)) {
    readyAt_[placement] = now + ads_.settings().loadSeconds(Network::Second);
  }
}

bool LocalZeltoAds::isReady(const std::string& placementId) const {
  const AdStage* stage = ads_.stage();
  auto at = readyAt_.find(placementOf(placementId));
  if (!initialized_ || !stage || at == readyAt_.end()) return false;
  // The fill is looked up on each call, so a changed setting counts at once. The small slack
  // absorbs rounding in the clock.
  return stage->clock() + 1e-9 >= at->second &&
         ads_.settings().fill(Network::Second, at->first).state == Fill::State::Fill;
}

void LocalZeltoAds::deliver(const std::string& placement, ShowOptions& options, ShowResult result) {
  ads_.ledger().write(Network::Second, "result", gameId_, placement, {{"result", showResultName(result)}});
  if (options.resultCallback) options.resultCallback(result);
}

void LocalZeltoAds::show(const std::string& placementId, ShowOptions options) {
  const std::string placement = placementOf(placementId);
  AdStage* stage = ads_.stage();
  ads_.ledger().write(Network::Second, "show", gameId_, placement);
  if (!stage) return;
  std::weak_ptr<bool> alive = alive_;
  // Shared because both the failure path and the closed notice need the options, and the callback
  // runs in a later frame, after show has returned.
  auto shared = std::make_shared<ShowOptions>(std::move(options));
  auto fail = [this, stage, alive, placement, shared](const std::string& why) {
    engine::log::info("ads: second network cannot show " + placement + ": " + why);
    stage->post([this, alive, placement, shared] {
      if (!alive.expired()) deliver(placement, *shared, ShowResult::Failed);
    });
  };
  if (!isReady(placement)) {
    // Finds the reason for the log: an unknown placement, one whose fill is fine but whose time
    // has not come, or the configured failure. The client gets Failed for each of them.
    const auto known = AdSettings::placements(Network::Second);
    if (std::find(known.begin(), known.end(), placement) == known.end()) return fail("no such placement");
    const Fill fill = ads_.settings().fill(Network::Second, placement);
    return fail(fill.state == Fill::State::Fill ? "not ready yet" : fill.failureMessage());
  }
  const HouseAd& creative = ads_.settings().nextHouseAd();
  const bool rewarded = placement == "rewardedVideo";
  FullScreenNotices told;
  told.closed = [this, placement, shared](bool watched) {
    deliver(placement, *shared, watched ? ShowResult::Finished : ShowResult::Skipped);
  };
  const double seconds = rewarded ? ads_.settings().rewardedSeconds() : ads_.settings().interstitialSeconds();
  if (!stage->present(rewarded ? AdKind::Rewarded : AdKind::Interstitial, creative, seconds,
                      postedThrough(*stage, alive, creative, std::move(told)))) {
    return fail("another ad is on the screen");
  }
  // The next load starts when the ad goes up, not when it closes: shown at clock 10.0 with a load
  // of 0.5 seconds, the placement is ready again at 10.5, though the stage refuses a show while
  // the first ad is still up.
  readyAt_[placement] = stage->clock() + ads_.settings().loadSeconds(Network::Second);
}

}  // namespace platform::localads
