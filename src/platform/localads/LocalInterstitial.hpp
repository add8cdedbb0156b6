// An interstitial of the local first network: loads, and once shown is spent (it no longer
// reports itself loaded). On screen it counts down before its close appears.
#pragma once
#include <memory>
#include <string>

#include "platform/KovraAds.hpp"
#include "platform/localads/AdLoad.hpp"

namespace platform::localads {

class LocalAds;

class LocalInterstitial : public InterstitialAd {
 public:
  LocalInterstitial(LocalAds& ads, std::string unit);
  ~LocalInterstitial() override { destroy(); }
  void loadAd(const AdRequest& request) override;
  bool isLoaded() const override { return loaded_ && !destroyed_; }
  void show() override;
  void destroy() override;

 private:
  LocalAds& ads_;
  std::string unit_;
  AdLoad load_;
  bool loaded_ = false, destroyed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::localads
