/*
 * Chooses ad ids and a test device, asks the first network for a banner and an interstitial, and
 * decides which network fills a full-screen request. awake settles which manager stays and
 * prepares the ids, so it has to come before start, which initialises the networks and makes the
 * first requests. The show methods then work on the held banner and interstitial, falling back
 * from one network to the other when an ad isn't ready. Network notices come back through
 * subscribe to handlers that only log.
 */
#include "monetisation/AdsManager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/LoadContext.hpp"
#include "platform/KovraSamples.hpp"

using platform::kovra;
using platform::zelto;

// Set in awake by the manager that stays. It is a Ref, so users have to test what get() returns
// before using it.
engine::Ref<AdsManager> AdsManager::instance;

namespace {

// Has the same 32-digit form that isDeviceId demands, so a request can carry it wherever a
// configured id would go.
constexpr const char* unknownDevice = "0123456789ABCDEF0123456789ABCDEF";

// Lower-case digits are refused: 32 characters with one 'a' among them fail. The cast to unsigned
// char is needed because isdigit is undefined for negative char values.
bool isDeviceId(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

// Static, so a screen can report progress even where no manager exists. The log line leaves out
// world, which goes to the analytics client alone.
void AdsManager::LogProgressionEvent(platform::ProgressionStatus status, const std::string& world,
                                     const std::string& point) {
  engine::log::info(std::string("Prog:: ") + platform::statusName(status) + ":" + point);
  if (auto* client = platform::analytics()) client->addProgressionEvent(status, world, point);
}

// The manager's object survives scene changes; the same object coming back with its scene is
// a copy that removes itself, as the persistent music does, so the first manager keeps its ads.
bool AdsManager::takesOverFromEarlierCopy() {
  AdsManager* earlier = instance.get();
  // Copies are recognised by object name. A manager on an object with another name passes this
  // test, and awake then puts it in instance in place of the earlier one.
  if (earlier && earlier != this && earlier->gameObject().name() == gameObject().name()) {
    engine::log::info("Duplicated ads manager '" + gameObject().name() + "' was removed.");
    // Tells start to return at once, so a copy on its way out neither initialises a network nor
    // requests ads of its own.
    removedAsCopy = true;
    gameObject().setActive(false);
    runtime().destroy(gameObject());
    return false;
  }
  return true;
}

// The copy check comes first: a copy must not mark its object as persistent or overwrite instance
// with itself.
void AdsManager::awake() {
  if (!takesOverFromEarlierCopy()) return;
  runtime().dontDestroyOnLoad(gameObject());
  instance = engine::Ref<AdsManager>::to(this);
  SetUpTestIds();
  SetTestDeviceID();
  // Fixed before start, because start and both request methods choose between the live and the
  // test ids by this flag.
  isTestMode = gameMode == Mode::Test;
}

void AdsManager::start() {
  if (removedAsCopy) return;
  appId = isTestMode ? androidKovraTestAppId : androidKovraAppId;
  // The first network has to know its app id before a banner or an interstitial is requested from
  // it. With no network set, the requests below return early and the manager holds no ads.
  if (auto* network = kovra()) network->initialize(appId);
  RequestBanner();
  RequestInterstitial();
  RequestZeltoAd();
}

void AdsManager::SetUpTestIds() {
  androidKovraTestAppId = platform::kovra_samples::androidAppId;
  androidKovraTestBanner = platform::kovra_samples::androidBanner;
  androidKovraTestInterstitial = platform::kovra_samples::androidInterstitial;
  iosKovraTestAppId = platform::kovra_samples::iosAppId;
  iosKovraTestBanner = platform::kovra_samples::iosBanner;
  iosKovraTestInterstitial = platform::kovra_samples::iosInterstitial;
}

// Picks the device id that CreateAdRequest sends. With device J7 the index is 1, so testDeviceIds
// needs at least two entries; with just one, 1 >= 1 holds, an error is logged and the placeholder
// stays.
void AdsManager::SetTestDeviceID() {
  const auto index = static_cast<std::size_t>(device);
  // Assigned before the checks, so each early return below leaves a well-formed id behind.
  deviceID = unknownDevice;
  // The enum is cast from a plain int when the scene loads, so values such as -1 or 7 can arrive
  // here. They keep the placeholder without an error, since no list entry belongs to them.
  if (static_cast<int>(device) < 0 || index >= 5) return;
  if (index >= testDeviceIds.size() || !isDeviceId(testDeviceIds[index])) {
    engine::log::error("AdsManager on '" + gameObject().path() + "': testDeviceIds[" + std::to_string(index) +
                       "] is not 32 upper-case hex digits; the request names " + unknownDevice);
    return;
  }
  deviceID = testDeviceIds[index];
}

// Ties a network notice to a member function. The handler's argument types are deduced from both
// parameters, so a handler that doesn't fit its notice fails to compile.
template <class... Args>
void AdsManager::subscribe(platform::AdNotice<Args...>& notice, const char* name, void (AdsManager::*handler)(Args...)) {
  notice.subscribe(weak_from_this(), [this, name, handler](Args... args) {
    // A removed manager can still exist in memory for a while; a notice that reaches it then must
    // not run its handler.
    if (removed()) return;
    runtime().guard(this, name, [&] { (this->*handler)(args...); });
  });
}

void AdsManager::RequestBanner() {
  adUnitIdBanner = isTestMode ? androidKovraTestBanner : androidKovraBanner;
  // A repeated request replaces the banner. The old view is destroyed before its pointer is
  // dropped, and this happens even when no network is there to make a new one.
  if (bannerView) {
    bannerView->destroy();
    bannerView.reset();
  }
  auto* network = kovra();
  if (!network) return;
  bannerView = network->createBanner(adUnitIdBanner, platform::AdSize::banner(), platform::AdPosition::TopLeft);
  auto& n = bannerView->notices;
  // Handlers are attached before loadAd, so a notice raised while the load is still being started
  // finds them in place.
  subscribe(n.loaded, "HandleAdLoaded", &AdsManager::HandleAdLoaded);
  subscribe(n.failedToLoad, "HandleAdFailedToLoad", &AdsManager::HandleAdFailedToLoad);
  subscribe(n.opening, "HandleAdOpened", &AdsManager::HandleAdOpened);
  subscribe(n.closed, "HandleAdClosed", &AdsManager::HandleAdClosed);
  subscribe(n.leftApplication, "HandleAdLeftApplication", &AdsManager::HandleAdLeftApplication);
  bannerView->loadAd(CreateAdRequest());
}

// Follows the same steps as RequestBanner. ShowInterstitial also calls it, so an interstitial that
// hasn't loaded by then is discarded and asked for anew.
void AdsManager::RequestInterstitial() {
  adUnitIdInterstitial = isTestMode ? androidKovraTestInterstitial : androidKovraInterstitial;
  if (interstitial) {
    interstitial->destroy();
    interstitial.reset();
  }
  auto* network = kovra();
  if (!network) return;
  interstitial = network->createInterstitial(adUnitIdInterstitial);
  auto& n = interstitial->notices;
  subscribe(n.loaded, "HandleInterstitialLoaded", &AdsManager::HandleInterstitialLoaded);
  subscribe(n.failedToLoad, "HandleInterstitialFailedToLoad", &AdsManager::HandleInterstitialFailedToLoad);
  subscribe(n.opening, "HandleInterstitialOpened", &AdsManager::HandleInterstitialOpened);
  subscribe(n.closed, "HandleInterstitialClosed", &AdsManager::HandleInterstitialClosed);
  subscribe(n.leftApplication, "HandleInterstitialLeftApplication", &AdsManager::HandleInterstitialLeftApplication);
  interstitial->loadAd(CreateAdRequest());
}

// The second network takes its test switch from the scene's ZeltoTestAdCheck, independently of
// isTestMode. No ad object is kept for it; readiness is asked at the moment of showing.
void AdsManager::RequestZeltoAd() {
  if (auto* network = zelto()) network->initialize(androidZeltoId, ZeltoTestAdCheck);
}

// Banner and interstitial share this request. Everything in it is constant except deviceID, which
// SetTestDeviceID must have chosen beforehand.
platform::AdRequest AdsManager::CreateAdRequest() const {
  return platform::AdRequestBuilder()
      .addTestDevice("SIMULATOR")
      .addTestDevice(deviceID)
      .addKeyword("game")
      .setGender(platform::Gender::Male)
      .setBirthday({1985, 1, 1})
      .tagForChildDirectedTreatment(true)
      .addExtra("color_bg", "9B30FF")
      .addExtra("tag_for_under_age_of_consent", "true")
      .addExtra("max_ad_content_rating", "G")
      .build();
}

// Prefers the loaded interstitial and returns without requesting another; the request comes from a
// later call that finds none loaded. Otherwise the second network may fill in, and a new
// interstitial is requested whether or not it did.
void AdsManager::ShowInterstitial() {
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
    return;
  }
  if (auto* network = zelto(); network && network->isReady()) network->show();
  RequestInterstitial();
}

// The fallback can't loop: ShowInterstitial asks the second network directly and never calls back
// here.
void AdsManager::ShowZeltoAd() {
  if (auto* network = zelto(); network && network->isReady()) {
    network->show();
    return;
  }
  ShowInterstitial();
}

// Alternates which network is tried first: calls 1, 3 and 5 start with the interstitial, calls 2,
// 4 and 6 with the second network. The counter moves before the attempt, so the turn passes on
// even if a fallback or nothing was shown.
void AdsManager::ShowAd() {
  if (counter == 0) {
    counter = 1;
    ShowInterstitial();
  } else if (counter == 1) {
    counter = 0;
    ShowZeltoAd();
  }
}

// Does nothing before the first banner request or in a run without the first network, when there
// is no view.
void AdsManager::ShowBanner() {
  if (bannerView) bannerView->show();
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->hide();
}

// The view stays destroyed: only a new manager's start makes another banner.
void AdsManager::DesroyBanner() {
  if (bannerView) bannerView->destroy();
}

// These handlers don't retry: after a failed load, the next attempt waits for a new call to one of
// the request methods.
void AdsManager::HandleAdLoaded() { engine::log::info("HandleAdLoaded event received"); }
void AdsManager::HandleAdFailedToLoad(const std::string& message) {
  engine::log::info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManager::HandleAdOpened() { engine::log::info("HandleAdOpened event received"); }
void AdsManager::HandleAdClosed() { engine::log::info("HandleAdClosed event received"); }
void AdsManager::HandleAdLeftApplication() { engine::log::info("HandleAdLeftApplication event received"); }
void AdsManager::HandleInterstitialLoaded() { engine::log::info("HandleInterstitialLoaded event received"); }
void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
  engine::log::info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsManager::HandleInterstitialOpened() { engine::log::info("HandleInterstitialOpened event received"); }
void AdsManager::HandleInterstitialClosed() { engine::log::info("HandleInterstitialClosed event received"); }
void AdsManager::HandleInterstitialLeftApplication() {
  engine::log::info("HandleInterstitialLeftApplication event received");
}

// The strings are the names under which fields and handlers are looked up, so their spelling,
// "DesroyBanner" included, has to match the data that uses them. A method renamed in C++ can keep
// its string.
void AdsManager::describe(engine::TypeRegistry& types) {
  types.add<AdsManager>("AdsManager")
      .custom("device",
              [](AdsManager& m, int v, engine::LoadContext&) { m.device = static_cast<TestingDevice>(v); })
      .field("testDeviceIds", &AdsManager::testDeviceIds)
      .field("androidKovraAppId", &AdsManager::androidKovraAppId)
      .field("androidKovraBanner", &AdsManager::androidKovraBanner)
      .field("androidKovraInterstitial", &AdsManager::androidKovraInterstitial)
      .field("iosKovraAppId", &AdsManager::iosKovraAppId)
      .field("iosKovraBanner", &AdsManager::iosKovraBanner)
      .field("iosKovraInterstitial", &AdsManager::iosKovraInterstitial)
      .field("androidZeltoId", &AdsManager::androidZeltoId)
      .field("iosZeltoId", &AdsManager::iosZeltoId)
      .field("ZeltoTestAdCheck", &AdsManager::ZeltoTestAdCheck)
      .handler("ShowInterstitial", &AdsManager::ShowInterstitial)
      .handler("ShowZeltoAd", &AdsManager::ShowZeltoAd)
      .handler("ShowAd", &AdsManager::ShowAd)
      .handler("ShowBanner", &AdsManager::ShowBanner)
      .handler("HideBanner", &AdsManager::HideBanner)
      .handler("DesroyBanner", &AdsManager::DesroyBanner)
      .handler("RequestBanner", &AdsManager::RequestBanner)
      .handler("RequestInterstitial", &AdsManager::RequestInterstitial)
      .handler("RequestZeltoAd", &AdsManager::RequestZeltoAd)
      .handler("ShowVideoUnlockLevels", &AdsManager::ShowVideoUnlockLevels)
      .handler("ShowVideoGiveCash", &AdsManager::ShowVideoGiveCash)
      .handler("ShowVideoGiveCashCS", &AdsManager::ShowVideoGiveCashCS)
      .handler("ShowVideoGiveCashGP", &AdsManager::ShowVideoGiveCashGP)
      .handler("ShowVideoGiveCashGP2x", &AdsManager::ShowVideoGiveCashGP2x)
      .handler("ShowVideoSkiThisLevel", &AdsManager::ShowVideoSkiThisLevel)
      .handler("ShowRewardedAd", &AdsManager::ShowRewardedAd);
}
