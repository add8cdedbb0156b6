// The first network's rewarded video, on the scene object named "rewardedvideo": shows a
// video when one is loaded, else the current screen's no-video handling, loads the next one
// after every attempt, and grants what the current screen stored as its reward kind.
#pragma once
#include <string>

#include "engine/core/Binding.hpp"
#include "engine/core/Component.hpp"
#include "platform/KovraAds.hpp"

namespace engine {
class TypeRegistry;
}

class RewardVideo : public engine::Component {
 public:
  static engine::Ref<RewardVideo> instance;

  std::string adUnitId;
  platform::AdRequest request;
  platform::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  std::string ID;
  bool check = false;
  bool ck = false;
  // The grant of a screen outside the three routed ones (the paint shop's coins), if any.
  engine::Binding reward;

  void awake() override;
  void start() override;

  void RequestRewardBasedVideo();
  void ShowAd();

  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const platform::AdReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  static void describe(engine::TypeRegistry& types);

 private:
  template <class... Args>
  void subscribe(platform::AdNotice<Args...>& notice, const char* name, void (RewardVideo::*handler)(Args...));
};
