// The first ad network, local: banners, interstitials and the rewarded video of LocalAds,
// loaded after the configured time with the configured fill, shown as overlays of the game.
#pragma once
#include <memory>
#include <string>

#include "platform/KovraAds.hpp"

namespace platform::localads {

class LocalAds;

class LocalKovraAds : public KovraAds {
 public:
  explicit LocalKovraAds(LocalAds& ads);
  ~LocalKovraAds() override;
  void initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& rewardBasedVideo() override;

 private:
  LocalAds& ads_;
  std::unique_ptr<RewardBasedVideoAd> rewarded_;
};

}  // namespace platform::localads
