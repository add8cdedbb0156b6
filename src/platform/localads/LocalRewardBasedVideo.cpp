/*
 * Loads and shows one rewarded video object that is reused for whichever unit was requested last.
 * The end of the video and its closing arrive as separate notices, so the reward is paid by the
 * first and not by the watched flag of the second.
 */
#include "platform/localads/LocalRewardBasedVideo.hpp"

#include "engine/core/Log.hpp"
#include "platform/localads/FullScreenNotices.hpp"
#include "platform/localads/LocalAds.hpp"

namespace platform::localads {

LocalRewardBasedVideo::LocalRewardBasedVideo(LocalAds& ads) : ads_(ads), load_(ads, Network::First, "rewarded") {}

void LocalRewardBasedVideo::loadAd(const AdRequest& request, const std::string& adUnitId) {
  unit_ = adUnitId;
  ads_.ledger().write(Network::First, "request", unit_, "rewarded", AdLedger::describe(request));
  loaded_ = false;
  load_.start(unit_, [this](bool filled, const std::string& message) {
    loaded_ = filled;
    if (filled) {
      loaded.notify();
    } else {
      failedToLoad.notify(message);
    }
  });
}

void LocalRewardBasedVideo::show() {
  AdStage* stage = ads_.stage();
  if (!loaded_ || !stage) {
    engine::log::info("ads: first network rewarded video is not loaded; nothing shown");
    return;
  }
  const HouseAd& creative = ads_.settings().nextHouseAd();
  // Copied because loadAd may change unit_ while the video is still on the screen; the rewarded
  // and closed lines must name the unit that was shown.
  const std::string unit = unit_;
  FullScreenNotices told;
  told.reachedEnd = [this, unit] {
    // Type and amount are read when the notice runs, and one value goes to both ledger and client,
    // so the two agree.
    const AdReward reward{ads_.settings().rewardType(), ads_.settings().rewardAmount()};
    ads_.ledger().write(Network::First, "rewarded", unit, "rewarded",
                        {{"type", reward.type}, {"amount", reward.amount}});
    rewarded.notify(reward);
  };
  told.leftApplication = [this] { leftApplication.notify(); };
  told.closed = [this, unit](bool watched) {
    ads_.ledger().write(Network::First, "closed", unit, "rewarded", {{"watched", watched}});
    closed.notify();
  };
  if (!stage->present(AdKind::Rewarded, creative, ads_.settings().rewardedSeconds(),
                      postedThrough(*stage, alive_, creative, std::move(told)))) {
    engine::log::info("ads: first network rewarded video waits: another ad is on the screen");
    return;
  }
  // Cleared after the stage has accepted the ad; a refused show keeps the video loaded for another
  // try.
  loaded_ = false;
  ads_.ledger().write(Network::First, "show", unit_, "rewarded", {{"creative", creative.title}});
  std::weak_ptr<bool> alive = alive_;
  // Both notices share one post, so the client hears opening and then started in the same frame.
  stage->post([this, alive] {
    if (alive.expired()) return;
    opening.notify();
    started.notify();
  });
}

}  // namespace platform::localads
