/*
 * Hands out the first network's ads: a new banner or interstitial per call, owned by the caller,
 * and one rewarded video shared by all callers.
 */
#include "platform/localads/LocalKovraAds.hpp"

#include "platform/localads/LocalAds.hpp"
#include "platform/localads/LocalBannerView.hpp"
#include "platform/localads/LocalInterstitial.hpp"
#include "platform/localads/LocalRewardBasedVideo.hpp"

namespace platform::localads {

LocalKovraAds::LocalKovraAds(LocalAds& ads) : ads_(ads), rewarded_(std::make_unique<LocalRewardBasedVideo>(ads)) {}

LocalKovraAds::~LocalKovraAds() = default;

void LocalKovraAds::initialize(const std::string& appId) {
  // Leaves a ledger line and changes no state, so the create calls do not depend on it.
  ads_.ledger().write(Network::First, "initialize", "", "", {{"appId", appId}});
}

std::unique_ptr<BannerView> LocalKovraAds::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  return std::make_unique<LocalBannerView>(ads_, adUnitId, size, position);
}

std::unique_ptr<InterstitialAd> LocalKovraAds::createInterstitial(const std::string& adUnitId) {
  return std::make_unique<LocalInterstitial>(ads_, adUnitId);
}

// The reference is good for as long as this object lives.
RewardBasedVideoAd& LocalKovraAds::rewardBasedVideo() { return *rewarded_; }

}  // namespace platform::localads
