/*
 * Plays the network's rewarded video and pays the player through whichever scene is running when
 * the reward arrives. start() hooks the handlers to the process-wide video object and asks for the
 * first load; ShowAd() then plays a loaded video or tells the scene there is none, and asks for
 * the next load either way. `ck` ties the two halves together: showing a video sets it, a reward
 * is paid only while it is set, and paying or closing clears it.
 */
#include "monetisation/RewardVideo.hpp"

#include <sstream>

#include "driving/GamePlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/store/ProgressStore.hpp"
#include "frontend/CarSelection.hpp"
#include "frontend/LevelSelection.hpp"
#include "progress/Keys.hpp"

using engine::prefs::getInt;

engine::Ref<RewardVideo> RewardVideo::instance;

void RewardVideo::awake() { instance = engine::Ref<RewardVideo>::to(this); }

// The lambda holds a bare `this`: the weak pointer given as owner stops calls once the component
// is freed, and removed() covers one that is removed but still referenced. `name` is kept as a
// pointer, so it must outlive the subscription, as the string literals in start() do.
template <class... Args>
void RewardVideo::subscribe(platform::AdNotice<Args...>& notice, const char* name, void (RewardVideo::*handler)(Args...)) {
  notice.subscribe(weak_from_this(), [this, name, handler](Args... args) {
    if (removed()) return;
    runtime().guard(this, name, [&] { (this->*handler)(args...); });
  });
}

void RewardVideo::start() {
  auto* network = platform::kovra();
  if (!network) {
    engine::log::warning("RewardVideo on '" + gameObject().path() + "': no first ad network in this run");
    return;
  }
  rewardBasedVideo = &network->rewardBasedVideo();
  auto& v = *rewardBasedVideo;
  // The handlers go in before the first request, so that its outcome cannot arrive unheard.
  subscribe(v.loaded, "HandleRewardBasedVideoLoaded", &RewardVideo::HandleRewardBasedVideoLoaded);
  subscribe(v.failedToLoad, "HandleRewardBasedVideoFailedToLoad", &RewardVideo::HandleRewardBasedVideoFailedToLoad);
  subscribe(v.opening, "HandleRewardBasedVideoOpened", &RewardVideo::HandleRewardBasedVideoOpened);
  subscribe(v.started, "HandleRewardBasedVideoStarted", &RewardVideo::HandleRewardBasedVideoStarted);
  subscribe(v.rewarded, "HandleRewardBasedVideoRewarded", &RewardVideo::HandleRewardBasedVideoRewarded);
  subscribe(v.closed, "HandleRewardBasedVideoClosed", &RewardVideo::HandleRewardBasedVideoClosed);
  subscribe(v.leftApplication, "HandleRewardBasedVideoLeftApplication", &RewardVideo::HandleRewardBasedVideoLeftApplication);
  RequestRewardBasedVideo();
}

void RewardVideo::RequestRewardBasedVideo() {
  adUnitId = ID;
  request = platform::AdRequestBuilder().build();
  if (rewardBasedVideo) rewardBasedVideo->loadAd(request, adUnitId);
}

void RewardVideo::ShowAd() {
  // Without a network the pointer stays null, and the call is treated like a video that is not
  // loaded.
  if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
    rewardBasedVideo->show();
    engine::log::info("showwadds");
    // Notifications arrive between frames, so setting this after show() still comes ahead of the
    // reward, which is ignored while `ck` is false.
    ck = true;
  } else {
    engine::log::info("Video is not loaded");
    const std::string& scene = runtime().sceneName();
    // While `ck` is set a shown video is still in progress, so a further tap that finds nothing
    // loaded opens no panel.
    if (scene == "LevelSelection" && !ck) LevelSelection::instane->VideoAdNotAvailable();
    if (scene == "GamePlay" && !ck) GamePlay::GP->VideoAdNotAvailable();
    if (scene == "CarSelection" && !ck) CarSelection::instance->SooryVideoPanelShow();
  }
  RequestRewardBasedVideo();
}

void RewardVideo::HandleRewardBasedVideoRewarded(const platform::AdReward& paid) {
  std::ostringstream amount;
  // Stream formatting prints 10.0 as "10", where std::to_string would give "10.000000".
  amount << paid.amount;
  engine::log::info("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + paid.type);
  if (!ck) return;
  const std::string& scene = runtime().sceneName();
  if (scene == "LevelSelection") {
    // A kind other than 1 or 2 grants nothing, yet `ck` is cleared all the same, so one show pays
    // at most once.
    const int kind = getInt(progress::RewardLS);
    if (kind == 1 || kind == 2) LevelSelection::instane->RewardSettings();
    ck = false;
  } else if (scene == "GamePlay") {
    switch (getInt(progress::Reward)) {
      case 0:
      case 2:
        GamePlay::GP->RewardeResultCash();
        break;
      case 1:
        GamePlay::GP->RewardeResult();
        break;
      default:
        break;
    }
    ck = false;
  } else if (scene == "CarSelection") {
    CarSelection::instance->GiveFreeCash();
    ck = false;
  } else if (reward.target) {
    // The paint shop's coins: its scene names its grant on this object.
    reward.invoke();
    ck = false;
  }
}

void RewardVideo::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  engine::log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  // No retry happens here: another load is asked for by the next ShowAd() or by a direct
  // RequestRewardBasedVideo().
  engine::prefs::setInt(progress::RVFail, 1);
}

void RewardVideo::HandleRewardBasedVideoOpened() {
  engine::log::info("HandleRewardBasedVideoOpened event received");
  check = false;
}

void RewardVideo::HandleRewardBasedVideoLoaded() { engine::log::info("HandleRewardBasedVideoLoaded event received"); }
void RewardVideo::HandleRewardBasedVideoStarted() { engine::log::info("HandleRewardBasedVideoStarted event received"); }

// The video is over: a reward, if the player earned one, came before this. Left set, `ck`
// would keep the next attempt without a loaded video from opening any panel.
void RewardVideo::HandleRewardBasedVideoClosed() {
  engine::log::info("HandleRewardBasedVideoClosed event received");
  ck = false;
}

void RewardVideo::HandleRewardBasedVideoLeftApplication() {
  engine::log::info("HandleRewardBasedVideoLeftApplication event received");
}

void RewardVideo::describe(engine::TypeRegistry& types) {
  types.add<RewardVideo>("RewardVideo")
      .field("ID", &RewardVideo::ID)
      .field("reward", &RewardVideo::reward)
      .handler("RequestRewardBasedVideo", &RewardVideo::RequestRewardBasedVideo)
      .handler("ShowAd", &RewardVideo::ShowAd);
}
