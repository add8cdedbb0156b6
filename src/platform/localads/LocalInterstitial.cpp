/*
 * Loads an interstitial and shows it through the stage, with loaded_ as the gate between the two.
 * Each filled load allows one show, and the client's notices arrive through the stage's queue
 * while alive_ lasts.
 */
#include "platform/localads/LocalInterstitial.hpp"

#include "engine/core/Log.hpp"
#include "platform/localads/FullScreenNotices.hpp"
#include "platform/localads/LocalAds.hpp"

namespace platform::localads {

LocalInterstitial::LocalInterstitial(LocalAds& ads, std::string unit)
    : ads_(ads), unit_(std::move(unit)), load_(ads, Network::First, "interstitial") {}

void LocalInterstitial::loadAd(const AdRequest& request) {
  if (destroyed_) return;
  ads_.ledger().write(Network::First, "request", unit_, "interstitial", AdLedger::describe(request));
  // A new request gives up an ad that was ready: isLoaded is false until this load reports a fill.
  loaded_ = false;
  load_.start(unit_, [this](bool filled, const std::string& message) {
    loaded_ = filled;
    if (filled) {
      notices.loaded.notify();
    } else {
      notices.failedToLoad.notify(message);
    }
  });
}

void LocalInterstitial::show() {
  AdStage* stage = ads_.stage();
  if (!isLoaded() || !stage) {
    engine::log::info("ads: first network interstitial " + unit_ + " is not loaded; nothing shown");
    return;
  }
  const HouseAd& creative = ads_.settings().nextHouseAd();
  FullScreenNotices told;
  told.leftApplication = [this] { notices.leftApplication.notify(); };
  told.closed = [this](bool) {
    ads_.ledger().write(Network::First, "closed", unit_, "interstitial");
    notices.closed.notify();
  };
  // When the stage refuses, loaded_ stays set, so the same ad can be shown later without another
  // load.
  if (!stage->present(AdKind::Interstitial, creative, ads_.settings().interstitialSeconds(),
                      postedThrough(*stage, alive_, creative, std::move(told)))) {
    engine::log::info("ads: first network interstitial " + unit_ + " waits: another ad is on the screen");
    return;
  }
  loaded_ = false;  // spent: a loaded interstitial shows once
  ads_.ledger().write(Network::First, "show", unit_, "interstitial", {{"creative", creative.title}});
  std::weak_ptr<bool> alive = alive_;
  // Queued now, before the overlay can end, so opening reaches the client ahead of closed.
  stage->post([this, alive] {
    if (!alive.expired()) notices.opening.notify();
  });
}

void LocalInterstitial::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  load_.cancel();
  // An ad already on the screen is not taken down here, but its remaining notices are dropped, and
  // with them the closed line in the ledger.
  alive_.reset();
}

}  // namespace platform::localads
