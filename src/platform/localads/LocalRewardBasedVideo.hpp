// The local first network's one rewarded video of the process: loads for a unit, and shown it
// plays; run to its end it pays (rewarded, before closed), skipped it only closes.
#pragma once
#include <memory>
#include <string>

#include "platform/KovraAds.hpp"
#include "platform/localads/AdLoad.hpp"

namespace platform::localads {

class LocalAds;

class LocalRewardBasedVideo : public RewardBasedVideoAd {
 public:
  explicit LocalRewardBasedVideo(LocalAds& ads);
  void loadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool isLoaded() const override { return loaded_; }
  void show() override;

 private:
  LocalAds& ads_;
  std::string unit_;
  AdLoad load_;
  bool loaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::localads
