// Pause, the outcome buttons, the rewarded-video offers and how the level numbers move, on the
// real driving scene.
#include "DrivingScene.hpp"
#include "driving/GamePlay.hpp"
#include "engine/core/Url.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "vehicle/CarController.hpp"

using namespace driving_test;

namespace {
// Checks the scene's outcomes through the car actually being driven. The tests press buttons or
// call GamePlay's handlers, let a frame pass where a scene change or input has to take effect,
// then read panels, store and scene name. Fetching the car afresh on each call avoids holding a
// reference across a reload.
vehicle::CarController& drivenCar() { return vehicle::CarController::playerCar.require(); }
}  // namespace

TEST_F(DrivingScene, PauseTakesTheDrivenCarAwayAndHoldsItUntilResumed) {
  open();
  GamePlay& gp = GamePlay::GP.require();
  object("Canvas/Pause").requireComponent<engine::Button>().press();
  EXPECT_TRUE(active("Canvas/PausePanel"));
  EXPECT_FALSE(drivenCar().canControl) << "the car being driven, not the template";
  EXPECT_TRUE(drivenCar().frozen()) << "time runs on: a car nobody drives is held";
  gp.ResumeBtn();
  EXPECT_FALSE(active("Canvas/PausePanel"));
  EXPECT_TRUE(drivenCar().canControl);
  EXPECT_FALSE(drivenCar().frozen());
}

TEST_F(DrivingScene, TheBackKeyPausesAndResumesAndLosingFocusPauses) {
  open();
  engine::UiSystem& ui = world->ui();
  // Each key is pressed twice, once to pause and once to resume, so the next key starts from a
  // running game.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    EXPECT_TRUE(ui.keyPressed(key, false));
    EXPECT_TRUE(active("Canvas/PausePanel")) << SDL_GetKeyName(key);
    EXPECT_FALSE(drivenCar().canControl);
    EXPECT_TRUE(ui.keyPressed(key, false));
    EXPECT_FALSE(active("Canvas/PausePanel")) << SDL_GetKeyName(key);
    EXPECT_TRUE(drivenCar().canControl);
  }
  auto& input = engine::Input::current();
  // Stands for the loss of focus. The pause shows after the next frame, not within this call.
  input.releaseAll();
  frames(1);
  EXPECT_TRUE(active("Canvas/PausePanel")) << "focus lost";
  // Unlike the back key, this must not toggle: the panel is already open and has to stay open.
  input.releaseAll();
  frames(1);
  EXPECT_TRUE(active("Canvas/PausePanel")) << "a second loss keeps it paused";
  GamePlay::GP->ResumeBtn();
  // Resumed first, then an outcome panel is shown, so a pause panel seen below could only come
  // from the third focus loss.
  GamePlay::GP->GameOver->setActive(true);
  input.releaseAll();
  frames(1);
  EXPECT_FALSE(active("Canvas/PausePanel")) << "an outcome panel is not paused over";
}

TEST_F(DrivingScene, CompletingMovesTheLevelNumbersAndPays) {
  struct Case {
    int level, lock;
    int current, locked;
  };
  // Level 29 stays; a higher unlock is kept; the next level is unlocked.
  for (const Case c : {Case{0, 0, 1, 1}, Case{1, 12, 2, 12}, Case{29, 29, 29, 29}}) {
    TearDown();
    open({{"CurrentLevel", c.level}, {"LockLevels", c.lock}, {"HighScore", 40}});
    GamePlay& gp = GamePlay::GP.require();
    gp.CurrentLevel = c.level;  // the scene has fewer than 30 levels; the numbers are what is tested
    // Set again after loading, because opening the scene with a level it does not have puts 0 in
    // the store.
    engine::prefs::setInt("CurrentLevel", c.level);
    gp.LevelsIncrement();
    EXPECT_EQ(store->getInt("CurrentLevel"), c.current) << "level " << c.level;
    EXPECT_EQ(store->getInt("LockLevels"), c.locked) << "level " << c.level;
    EXPECT_EQ(store->getInt("LastLevel"), c.level + 1) << "level " << c.level;
    // Completing pays 200 on top of the 40 stored above.
    EXPECT_EQ(store->getInt("HighScore"), 240);
    EXPECT_TRUE(engine::log::contains("Prog:: Complete:Level0" + std::to_string(c.level)));
    gp.Restartbtn();
    // Compared with the stored restartlevel, not with the case's level: for 29 the scene itself
    // began on level 0.
    EXPECT_EQ(store->getInt("CurrentLevel"), store->getInt("restartlevel")) << "restart replays the level this scene began";
  }
}

TEST_F(DrivingScene, NextAndRestartReloadTheSceneWithTheRightLevel) {
  open({{"CurrentLevel", 0}});
  GamePlay::GP->LevelsIncrement();
  GamePlay::GP->NextBtn();
  // The reload happens during these frames. GamePlay::GP is read again after each one, since the
  // earlier object belonged to the scene that was left.
  frames(2);
  EXPECT_EQ(GamePlay::GP->CurrentLevel, 1) << "next plays the following level";
  GamePlay::GP->Restartbtn();
  frames(2);
  EXPECT_EQ(GamePlay::GP->CurrentLevel, 1) << "restart before completing replays it";
  EXPECT_EQ(store->getInt("restartlevel"), 1);
}

TEST_F(DrivingScene, MenuButtonsLeaveForTheirScenes) {
  for (const auto& [handler, scene] : std::vector<std::pair<void (GamePlay::*)(), std::string>>{
           {&GamePlay::Levelsbtn, "LevelSelection"}, {&GamePlay::Homesbtn, "MainMenu"}, {&GamePlay::BodyShopbtn, "CarSelection"}}) {
    TearDown();
    open();
    (GamePlay::GP.require().*handler)();
    frames(1);
    EXPECT_EQ(runtime->sceneName(), scene);
  }
}

TEST_F(DrivingScene, VideoOffersWithoutAnAdsManagerShowTheNoVideoNotice) {
  open();
  GamePlay& gp = GamePlay::GP.require();
  for (auto [handler, kind] : std::vector<std::pair<void (GamePlay::*)(int), int>>{
           {&GamePlay::ShowRewardedVideo, 0}, {&GamePlay::ShowRewardedVideoSkip, 1}, {&GamePlay::ShowRewardedVideo2x, 2}}) {
    // Both panels are put in the opposite state before each handler, so a result left by the
    // previous one cannot pass for its own.
    gp.VideoNotPanel->setActive(false);
    gp.freecashVP->setActive(true);
    (gp.*handler)(kind);
    EXPECT_EQ(store->getInt("Reward"), kind);
    EXPECT_TRUE(gp.VideoNotPanel->activeSelf());
    EXPECT_FALSE(gp.freecashVP->activeSelf());
  }
}

TEST_F(DrivingScene, RewardsSkipTheLevelOrPayCoins) {
  for (const auto& [level, next] : std::vector<std::pair<int, int>>{{3, 4}, {29, 29}}) {
    TearDown();
    open({{"LockLevels", 2}, {"HighScore", 5}});
    // Written after opening for the same reason as in the completion test: a stored 29 would be
    // replaced with 0 while the scene loads.
    engine::prefs::setInt("CurrentLevel", level);
    GamePlay& gp = GamePlay::GP.require();
    gp.RewardeResultCash();
    // The coin reward is 200 as well: 5 becomes 205.
    EXPECT_EQ(store->getInt("HighScore"), 205);
    const int lastLevel = store->getInt("LastLevel");
    gp.RewardeResult();
    EXPECT_EQ(store->getInt("CurrentLevel"), next);
    // Skipping level 3 raises the unlock from 2 to 4. On level 29 it stays at 2.
    EXPECT_EQ(store->getInt("LockLevels"), level == 29 ? 2 : next) << "on the last level nothing is unlocked";
    EXPECT_EQ(store->getInt("LastLevel"), lastLevel) << "a skip writes no last level";
    frames(1);
    EXPECT_EQ(runtime->sceneName(), "LevelSelection");
  }
}

TEST_F(DrivingScene, TheRatePromptOpensUntilThePlayerHasRated) {
  std::string opened;
  // The opener records the address instead of opening it. It captures a local string by reference,
  // so it has to be replaced before this test returns, which the last line does.
  engine::setUrlOpener([&](const std::string& url) { opened = url; });
  open();
  GamePlay& gp = GamePlay::GP.require();
  gp.ShowRateuspanel();
  EXPECT_TRUE(gp.rateuspanel->activeSelf());
  object("Canvas/rateuspanel/Card/Rate").requireComponent<engine::Button>().press();
  EXPECT_EQ(store->getInt("RateUS"), 1);
  EXPECT_EQ(opened, gp.storePageUrl);
  EXPECT_FALSE(gp.rateuspanel->activeSelf());
  // Asked a second time, the prompt stays closed because RateUS is now 1.
  gp.ShowRateuspanel();
  EXPECT_FALSE(gp.rateuspanel->activeSelf()) << "rated once: never again";
  engine::setUrlOpener([](const std::string&) {});
}

TEST_F(DrivingScene, StoredChoicesOutsideTheirRangesAreNamedAndReplaced) {
  // Covers a value above the range and one below it for the level, and one above it for the car.
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {"CurrentLevel", 45}, {"CurrentLevel", -3}, {"CurrentPlayer", 9}}) {
    TearDown();
    open({{key, value}});
    // Stops before the number of choices, so adding levels or cars does not break the check.
    EXPECT_TRUE(engine::log::contains("the stored \"" + key + "\" " + std::to_string(value) + " is not one of the"));
    EXPECT_EQ(store->getInt(key), 0) << key;
    EXPECT_NE(runtime->find("PlayerCar(Clone)"), nullptr) << "the scene plays on with the first level and car";
    // restartlevel is 0 too, so it was taken from the corrected level and not from 45 or -3.
    EXPECT_EQ(store->getInt("restartlevel"), 0);
  }
}
