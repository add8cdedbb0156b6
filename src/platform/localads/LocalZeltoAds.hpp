// The second ad network, local: two placements, the default "video" (an interstitial video
// with a countdown) and "rewardedVideo" (skippable, Finished only when run to its end). Each
// is ready a load time after initialisation and again after each show, while its fill says so.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/ZeltoAds.hpp"

namespace platform::localads {

class LocalAds;

class LocalZeltoAds : public ZeltoAds {
 public:
  static constexpr const char* defaultPlacement = "video";

  explicit LocalZeltoAds(LocalAds& ads) : ads_(ads) {}
  void initialize(const std::string& gameId, bool testMode) override;
  bool isReady() const override { return isReady(defaultPlacement); }
  bool isReady(const std::string& placementId) const override;
  void show(ShowOptions options) override { show(defaultPlacement, std::move(options)); }
  void show(const std::string& placementId, ShowOptions options) override;

 private:
  void deliver(const std::string& placement, ShowOptions& options, ShowResult result);
  LocalAds& ads_;
  std::string gameId_;
  bool initialized_ = false;
  std::map<std::string, double> readyAt_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::localads
