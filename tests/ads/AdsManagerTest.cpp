// The ads manager, the first network's rewarded video and the local networks in a real game
// world: identifiers, notifications between frames, the full-screen hold on input, the
// persistent manager, the settings file, and the routing of rewards.
#include <gtest/gtest.h>

#include "AdWorld.hpp"
#include "driving/GamePlay.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/ui/UiSystem.hpp"
#include "monetisation/AdsManager.hpp"
#include "monetisation/RewardVideo.hpp"
#include "progress/Keys.hpp"

using ads_test::AdWorld;
using platform::localads::AdKind;
using platform::localads::AdSettings;
using platform::localads::Fill;
using platform::localads::Network;

namespace {

// Runs the ads manager and the rewarded video in a world opened by AdWorld, then reads the outcome
// from the ad stage, the log, the ledger and the stored keys. An ad appears within the call that
// shows it, but its notifications arrive with the next frame, so tests finish the ad and run a
// frame before they check. The waits of 0.6 seconds, 36 frames, let the networks load first. Tests
// that loop over cases tear the world down after each one. The settings file is tested without a
// world.
const std::vector<std::string> deviceIds{"5E7A41C09B2D4F83A6C1E0D97B3F2A18", "A03F9C6E12B84D7095E6C3A1F4B2D807",
                                         "7C1D0B9E4A3F48266D5E2B1C0F9A8E73", "D4B6E2A0913C4F7E8A5D1C3B07E9F246",
                                         "18F3A7C5E90D42B6B1E4D8C2A6F05937"};

// The ad on the screen watched to the end and closed, as its end card's cross would.
void watchToTheEnd(platform::localads::AdStage& stage) {
  // When no ad is up, the assertion leaves only this helper. The failure is recorded, but the
  // calling test carries on with its next line.
  auto* ad = stage.fullScreen();
  ASSERT_NE(ad, nullptr);
  ad->runToEnd();
  ad->Close();
}

// Ends a video early, the counterpart of watchToTheEnd: skipping and then closing leaves the
// reward unearned.
void skip(platform::localads::AdStage& stage) {
  auto* ad = stage.fullScreen();
  ASSERT_NE(ad, nullptr);
  ad->Skip();
  ad->CloseVideo();
}

}  // namespace

TEST_F(AdWorld, TheTestingDeviceChoosesItsIdentifierAndAnyOtherValueTheDefault) {
  open("MainMenu");
  // Devices 0, 2 and 4 pick the entry at that index of deviceIds. 7 and -1 lie outside the five
  // entries and must give the default identifier.
  const struct {
    int device;
    std::string id;
  } cases[] = {{0, deviceIds[0]}, {2, deviceIds[2]}, {4, deviceIds[4]},
               {7, "0123456789ABCDEF0123456789ABCDEF"}, {-1, "0123456789ABCDEF0123456789ABCDEF"}};
  int n = 0;
  for (const auto& c : cases) {
    engine::GameObject& o = runtime->createObject("Probe" + std::to_string(n++));
    // The object is inactive while the component is added and its fields are filled in, so the
    // manager goes live with the device and the list already set.
    o.setActive(false);
    auto& manager = o.addComponent<AdsManager>();
    manager.device = static_cast<AdsManager::TestingDevice>(c.device);
    manager.testDeviceIds = deviceIds;
    o.setActive(true);
    EXPECT_EQ(manager.deviceIdInUse(), c.id) << "device " << c.device;
  }
}

TEST_F(AdWorld, TheScenesManagerRunsLiveWithTheLiveIdentifiersAndKeepsTheTestDevicesInItsRequests) {
  open("MainMenu");
  AdsManager* manager = AdsManager::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->testMode());
  EXPECT_EQ(manager->appIdInUse(), "kovra-app~carpark-android-4471");
  const auto request = manager->CreateAdRequest();
  EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", deviceIds[0]}));
  EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
}

TEST_F(AdWorld, NotificationsArriveAtTheStartOfTheNextFrameNeverInsideTheCall) {
  open("MainMenu");
  seconds(0.6);
  // The count of one shows that the interstitial is loaded, without which the show below would
  // have nothing of the first network's to open.
  EXPECT_EQ(logged("HandleInterstitialLoaded event received"), 1u);
  AdsManager::instance->ShowInterstitial();
  // Checked before any frame has run: a notification sent from inside ShowInterstitial would
  // already be in the log.
  EXPECT_EQ(logged("HandleInterstitialOpened event received"), 0u);
  frames(1);
  EXPECT_EQ(logged("HandleInterstitialOpened event received"), 1u);
}

TEST_F(AdWorld, AFullScreenAdHoldsEveryTapKeyAndControlAndDucksTheSound) {
  open("MainMenu");
  seconds(0.6);
  auto& input = engine::Input::current();
  // The key goes down before the ad opens and stays down. It can then be seen to read as up under
  // the ad and as held again afterwards, without a second press.
  input.setKey(SDL_SCANCODE_UP, true);
  // The volume is taken before the ad, as both later checks are relative to it: a fifth of it
  // during the ad, all of it after.
  const float volume = world->sound().mixer().listenerVolume();
  AdsManager::instance->ShowInterstitial();
  EXPECT_EQ(stage().onScreen(), AdKind::Interstitial);
  EXPECT_FALSE(input.keyHeld(SDL_SCANCODE_UP));
  EXPECT_NEAR(world->sound().mixer().listenerVolume(), volume * 0.2f, 1e-6);
  // The main menu's Play button lies under the card.
  world->ui().layout();
  engine::GameObject* hit = world->ui().hitTest({640.0f, 620.0f});
  ASSERT_NE(hit, nullptr);
  // The hit may be any child of the ad, so the walk goes up to the topmost parent and compares
  // that name.
  engine::GameObject* root = hit;
  while (root->parent()) root = root->parent();
  EXPECT_EQ(root->name(), "AdFullScreenOverlay");

  watchToTheEnd(stage());
  frames(1);
  EXPECT_EQ(stage().onScreen(), AdKind::None);
  EXPECT_TRUE(input.keyHeld(SDL_SCANCODE_UP));
  EXPECT_NEAR(world->sound().mixer().listenerVolume(), volume, 1e-6);
  // Lets go of the key so that the test does not leave it pressed.
  input.setKey(SDL_SCANCODE_UP, false);
}

TEST_F(AdWorld, AnInterstitialOffersItsCloseOnlyAfterItsCountdownAndIsSpentOnceShown) {
  open("MainMenu");
  seconds(0.6);
  AdsManager::instance->ShowInterstitial();
  auto* ad = stage().fullScreen();
  ASSERT_NE(ad, nullptr);
  // The two waits bracket the countdown: 294 frames are 4.9 seconds, with no close yet, and 12
  // more make 5.1 seconds, when it has to be there.
  seconds(4.9);
  EXPECT_FALSE(ad->closeShown());
  ad->Close();  // a tap where the close will be does nothing yet
  EXPECT_EQ(stage().onScreen(), AdKind::Interstitial);
  seconds(0.2);
  EXPECT_TRUE(ad->closeShown());
  ad->Close();
  frames(1);
  EXPECT_EQ(stage().onScreen(), AdKind::None);
  EXPECT_EQ(logged("HandleInterstitialClosed event received"), 1u);
  // Spent: the next call falls back to the second network and asks for a new interstitial.
  AdsManager::instance->ShowInterstitial();
  const std::vector<std::string> tail{"second show video", "first request interstitial"};
  const auto lines = ledger();
  // Taking end() - 2 of a shorter list would be out of range, so the size is asserted first.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), tail);
}

TEST_F(AdWorld, ALaterCopyOfThePersistentManagerRemovesItselfAndTheFirstKeepsItsAds) {
  open("MainMenu");
  AdsManager* first = AdsManager::instance.get();
  // Loading the menu again brings in the scene's own manager a second time, while the first has
  // outlived the change of scene.
  runtime->loadScene("MainMenu");
  frames(2);
  // The same pointer means that the first manager stayed in place, not that an equal one replaced
  // it.
  EXPECT_EQ(AdsManager::instance.get(), first);
  EXPECT_EQ(logged("Duplicated ads manager 'AdsManager' was removed."), 1u);
  EXPECT_EQ(ledger("initialize").size(), 2u);  // each network once
  EXPECT_EQ(ledger("request").size(), 2u);     // one banner, one interstitial
}

TEST_F(AdWorld, TheBannerStaysHiddenInTheMainMenuAndShowsAtTheTopLeftWhenAsked) {
  open("MainMenu");
  seconds(0.6);
  EXPECT_EQ(stage().onScreen(), AdKind::None);
  AdsManager::instance->ShowBanner();
  EXPECT_EQ(stage().onScreen(), AdKind::Banner);
  // The layout is brought up to date before the hit test, as no frame has run since the banner
  // appeared.
  world->ui().layout();
  engine::GameObject* hit = world->ui().hitTest({160.0f, 25.0f});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "AdBanner");
  // With the banner destroyed, a further ShowBanner has nothing to bring back, so the stage stays
  // empty.
  AdsManager::instance->DesroyBanner();
  AdsManager::instance->ShowBanner();
  frames(1);
  EXPECT_EQ(stage().onScreen(), AdKind::None);
}

TEST(AdSettingsFile, AFaultyFileIsNamedOnceAndLeavesEveryPlacementWithoutFill) {
  testing_support::TempDir dir;
  engine::log::setEcho(false);
  // Each case has one flaw: no file, text that is not JSON, no networks, an unknown fill, an
  // unknown placement, a negative time or an unknown art name.
  const struct {
    const char* name;
    const char* text;  // nullptr: no file at all
  } cases[] = {{"missing.json", nullptr},
               {"garbage.json", "{ not json"},
               {"nonetworks.json", "{\"houseAds\": []}"},
               {"badfill.json", R"({"networks": {"first": {"fill": "maybe"}, "second": {}}})"},
               {"badplacement.json", R"({"networks": {"first": {"placements": {"splash": "fill"}}, "second": {}}})"},
               {"badseconds.json", R"({"networks": {"first": {"loadSeconds": -1}, "second": {}}})"},
               {"badart.json", R"({"networks": {"first": {}, "second": {}}, "houseAds": [{"title": "a", "tagline": "b",
                  "action": "c", "url": "d", "art": "mural"}]})"}};
  for (const auto& c : cases) {
    if (c.text) dir.write(c.name, c.text);
    const std::size_t before = engine::log::lines().size();
    AdSettings settings;
    // A fill is set beforehand so that load has something to overwrite. If a faulty file merely
    // left the settings as they were, the first network would still report a fill below.
    settings.setFill(Network::First, "", {Fill::State::Fill, ""});
    settings.load(dir.file(c.name));
    const auto& lines = engine::log::lines();
    // Exactly one new line is allowed, and the next check wants the file's path in it.
    ASSERT_EQ(lines.size(), before + 1) << c.name;
    EXPECT_NE(lines.back().find(dir.file(c.name)), std::string::npos) << lines.back();
    for (Network n : {Network::First, Network::Second}) {
      for (const auto& p : AdSettings::placements(n)) EXPECT_EQ(settings.fill(n, p).state, Fill::State::NoFill) << c.name;
    }
  }
  // A placement's own entry affects that placement alone: the banner fails with its message, while
  // the interstitial, which the file does not mention, keeps the default fill. The second
  // network's setting covers its rewardedVideo without naming it.
  dir.write("good.json", R"({"networks": {"first": {"placements": {"banner": {"fail": "Server busy"}}},
                              "second": {"fill": "nofill"}}})");
  AdSettings settings;
  settings.load(dir.file("good.json"));
  EXPECT_EQ(settings.fill(Network::First, "interstitial").state, Fill::State::Fill);
  EXPECT_EQ(settings.fill(Network::First, "banner").failureMessage(), "Server busy");
  EXPECT_EQ(settings.fill(Network::Second, "rewardedVideo").state, Fill::State::NoFill);
}

// Opens the driving scene directly and adds a rewarded video of its own, so these tests do not
// pass through the main menu. video belongs to the world and is valid only until TearDown; the
// next openWithVideo sets it again.
class RewardVideoInTheDrivingScene : public AdWorld {
 protected:
  void openWithVideo(const std::vector<std::pair<std::string, int>>& keys) {
    open("GamePlay", keys);
    engine::GameObject& o = runtime->createObject("rewardedvideo");
    video = &o.addComponent<RewardVideo>();
    video->ID = "kovra-unit/test-rewarded";
    seconds(0.6);
    // The tests call ShowAd straight after this, so the video has to be loaded by now.
    ASSERT_TRUE(video->rewardBasedVideo && video->rewardBasedVideo->isLoaded());
  }
  RewardVideo* video = nullptr;
};

TEST_F(RewardVideoInTheDrivingScene, APaidOutVideoGrantsByTheStoredRewardKind) {
  // Kinds 0 and 2 take the stored 50 to 250, and kind 3 leaves it at 50.
  const struct {
    int kind, coins;
  } cases[] = {{0, 200}, {2, 200}, {3, 0}};
  for (const auto& c : cases) {
    openWithVideo({{progress::Reward, c.kind}, {progress::HighScore, 50}});
    video->ShowAd();
    // ck is set while the video is up and has to be cleared again once it has closed.
    EXPECT_TRUE(video->ck);
    watchToTheEnd(stage());
    frames(1);
    EXPECT_EQ(engine::prefs::getInt(progress::HighScore), 50 + c.coins) << "kind " << c.kind;
    EXPECT_FALSE(video->ck);
    // Each case needs a new world. The fixture's own TearDown still runs after the last one, which
    // works because it checks ads before use and resets pointers that are already empty.
    TearDown();
  }
}

// Closed without its reward, the video must not leave the next miss without a panel.
TEST_F(RewardVideoInTheDrivingScene, AVideoClosedWithoutItsRewardLetsTheNextMissOpenTheNoVideoPanel) {
  openWithVideo({{progress::Reward, 0}, {progress::HighScore, 50}});
  video->ShowAd();
  // The change comes after ShowAd, so the video on screen is unaffected and only the request that
  // follows it fails.
  ads->settings().setFill(Network::First, "rewarded", {Fill::State::Fail, "Network error"});
  skip(stage());
  // Gives that request time to fail, which raises the stored RVFail to 1 before the next ShowAd.
  seconds(0.6);
  EXPECT_FALSE(video->ck);
  EXPECT_EQ(engine::prefs::getInt(progress::RVFail), 1);
  video->ShowAd();
  EXPECT_TRUE(GamePlay::GP->VideoNotPanel->activeSelf());
  EXPECT_EQ(engine::prefs::getInt(progress::HighScore), 50);
  EXPECT_EQ(ledger("request").size(), 3u);  // one video at the start and one after each ShowAd
}

TEST_F(AdWorld, TheGenericVideoRoutesByTheDrivingScenesRewardKindAndReportsOnlyWhatItGrants) {
  const struct {
    int kind, coins;
    std::size_t events;
  } cases[] = {{2, 200, 1}, {0, 200, 1}, {5, 0, 0}};
  for (const auto& c : cases) {
    // The route through the main menu matters, because AdsManager::instance is set up there and
    // then carried into the driving scene.
    openDrivingScene({{progress::Reward, c.kind}, {progress::HighScore, 10}});
    // Log lines from earlier cases are still counted, so only the difference belongs to this case.
    // Kind 5 must add neither coins nor a line.
    const std::size_t before = logged("Prog:: Complete:RWGP");
    AdsManager::instance->ShowRewardedAd();
    watchToTheEnd(stage());
    frames(1);
    EXPECT_EQ(engine::prefs::getInt(progress::HighScore), 10 + c.coins) << "kind " << c.kind;
    EXPECT_EQ(logged("Prog:: Complete:RWGP") - before, c.events) << "kind " << c.kind;
    TearDown();
  }
}

TEST_F(AdWorld, AVideoResultArrivingAfterItsSceneWasLeftGrantsNothing) {
  openDrivingScene({{progress::HighScore, 10}});
  AdsManager::instance->ShowVideoGiveCashGP();
  ASSERT_EQ(stage().onScreen(), AdKind::Rewarded);
  // The scene changes while the video is still up, so its reward arrives when there is no driving
  // screen left to receive it.
  runtime->loadScene("MainMenu");
  frames(2);
  watchToTheEnd(stage());
  frames(1);
  // The 10 coins stay as they were, and the log names the scene that was loaded instead.
  EXPECT_EQ(engine::prefs::getInt(progress::HighScore), 10);
  EXPECT_EQ(logged("video: no GamePlay screen to reach, the loaded scene is 'MainMenu'"), 1u);
}
