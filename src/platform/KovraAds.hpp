// The first ad network as the game sees it: initialisation with an application identifier,
// a banner view, an interstitial, the one rewarded-video object of the process, and the ad
// request they load with. Notifications arrive on the main thread between frames.
// LocalKovraAds (localads/) draws them on screen; the network's own client can replace it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdNotice.hpp"

namespace platform {

enum class Gender { Unknown, Male, Female };

struct AdDate {
  int year = 0, month = 0, day = 0;
};

// What a request tells the network, in the order the builder was given it.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::optional<Gender> gender;
  std::optional<AdDate> birthday;
  std::optional<bool> childDirectedTreatment;
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(const std::string& deviceId);
  AdRequestBuilder& addKeyword(const std::string& keyword);
  AdRequestBuilder& setGender(Gender gender);
  AdRequestBuilder& setBirthday(AdDate date);
  AdRequestBuilder& tagForChildDirectedTreatment(bool tag);
  AdRequestBuilder& addExtra(const std::string& key, const std::string& value);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

struct AdSize {
  int width = 320, height = 50;
  static constexpr AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The five notifications of a banner and of an interstitial.
struct AdNotices {
  AdNotice<> loaded;
  AdNotice<const std::string&> failedToLoad;  // the network's message
  AdNotice<> opening;
  AdNotice<> closed;
  AdNotice<> leftApplication;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  AdNotices notices;
  // Once loaded the banner shows by itself until hidden or destroyed.
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdNotices notices;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  AdNotice<> loaded;
  AdNotice<const std::string&> failedToLoad;
  AdNotice<> opening;
  AdNotice<> started;
  AdNotice<const AdReward&> rewarded;
  AdNotice<> closed;
  AdNotice<> leftApplication;
  virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class KovraAds {
 public:
  virtual ~KovraAds() = default;
  virtual void initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  // One object for the whole process.
  virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

// The client of this run (none until the game starts its services).
void useKovra(KovraAds* client);
KovraAds* kovra();

}  // namespace platform
