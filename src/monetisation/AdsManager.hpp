// The ads manager: the one way screens show advertisements. It lives on one object that
// survives scene changes (a later copy of that object removes itself) and is reached through
// `instance`. It drives both ad networks: the first network's banner and interstitial with
// their request, the second network's full-screen ads, the rewarded videos with the routing of
// their rewards to the screen that asked, and the static progression-event call.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "platform/AnalyticsClient.hpp"
#include "platform/KovraAds.hpp"
#include "platform/ZeltoAds.hpp"

namespace engine {
class TypeRegistry;
}

class AdsManager : public engine::Component {
 public:
  enum class Mode { Live = 0, Test = 1 };
  enum class TestingDevice { galaxyE7 = 0, J7 = 1, galaxyTabA = 2, testPhoneD = 3, testPhoneE = 4 };

  static engine::Ref<AdsManager> instance;

  // Configured in the scene.
  TestingDevice device = TestingDevice::galaxyE7;
  // The development team's test devices, one per TestingDevice, 32 upper-case hex digits each.
  std::vector<std::string> testDeviceIds;
  std::string androidKovraAppId, androidKovraBanner, androidKovraInterstitial;
  std::string iosKovraAppId, iosKovraBanner, iosKovraInterstitial;
  std::string androidZeltoId, iosZeltoId;
  bool ZeltoTestAdCheck = false;

  // Writes "Prog:: <status>:<point>" to the log and hands the event to the analytics client.
  static void LogProgressionEvent(platform::ProgressionStatus status, const std::string& world,
                                  const std::string& point);

  void awake() override;
  void start() override;

  void SetUpTestIds();
  void SetTestDeviceID();
  void RequestBanner();
  void RequestInterstitial();
  void RequestZeltoAd();
  platform::AdRequest CreateAdRequest() const;

  void ShowInterstitial();
  void ShowZeltoAd();
  void ShowAd();
  void ShowBanner();
  void HideBanner();
  void DesroyBanner();

  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();

  // Rewarded videos of the second network: one entry point per offer, each with its result.
  void ShowVideoUnlockLevels();
  void ShowVideoGiveCash();
  void ShowVideoGiveCashCS();
  void ShowVideoGiveCashGP();
  void ShowVideoGiveCashGP2x();
  void ShowVideoSkiThisLevel();
  void ResultUnlockLevels(platform::ShowResult result);
  void ResultAddCoins(platform::ShowResult result);
  void ResultAddCoinsCS(platform::ShowResult result);
  void ResultAddCoinsGP(platform::ShowResult result);
  void ResultAddCoinsGP2x(platform::ShowResult result);
  void ResultSkipThisLevel(platform::ShowResult result);
  // The generic video: the reward follows the scene and the reward kind in the store.
  void ShowRewardedAd();
  void HandleShowResult(platform::ShowResult result);

  // What the last start chose, for tests and the developer console.
  const std::string& appIdInUse() const { return appId; }
  const std::string& deviceIdInUse() const { return deviceID; }
  bool testMode() const { return isTestMode; }
  int showAdCounter() const { return counter; }

  static void describe(engine::TypeRegistry& types);

 private:
  using Result = void (AdsManager::*)(platform::ShowResult);
  void showRewardedVideo(Result result, void (AdsManager::*noVideo)());
  platform::ShowOptions optionsFor(Result result);
  template <class... Args>
  void subscribe(platform::AdNotice<Args...>& notice, const char* name, void (AdsManager::*handler)(Args...));
  void openLevelSelectionNoVideoPanel();
  void openGamePlayNoVideoPanel();
  void openCarSelectionApology();
  bool takesOverFromEarlierCopy();

  std::unique_ptr<platform::BannerView> bannerView;
  std::unique_ptr<platform::InterstitialAd> interstitial;
  int counter = 0;
  Mode gameMode = Mode::Live;
  bool isTestMode = false;
  bool removedAsCopy = false;
  std::string androidKovraTestAppId, androidKovraTestBanner, androidKovraTestInterstitial;
  std::string iosKovraTestAppId, iosKovraTestBanner, iosKovraTestInterstitial;
  std::string appId, adUnitIdBanner, adUnitIdInterstitial, deviceID;
};
