// Level selection on its real scene: unlocking from the store, the marker, paging, rewards,
// and stored values out of range.
#include <climits>

#include "driving/DrivingScene.hpp"
#include "engine/ui/Button.hpp"
#include "frontend/LevelSelection.hpp"

using driving_test::DrivingScene;

namespace {
using LevelScreen = DrivingScene;

// Turns a zero-based index into the one-based, two-digit object name: 0 gives Level01 and 29 gives
// Level30.
std::string levelPath(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "Canvas/LevelScroller/Pages/Level%02d", i + 1);
  return name;
}
}  // namespace

TEST_F(LevelScreen, UnlocksUpToTheStoredLevelAndMarksTheNextOne) {
  struct Case {
    const char* stored;  // nullptr: never written
    int value, unlocked, marker;
    bool corrected;
  };
  // The stored number is the highest open index. With 4, levels 0 to 4 can be pressed and level 5
  // carries the marker. With 29 there is no next level, so the marker is -1, which matches no
  // index in the loop below. Values outside 0 to 29 are clamped: -1 acts as 0, while 30 and 1000
  // act as 29.
  for (const Case c : {Case{nullptr, 0, 0, 1, false}, Case{"LockLevels", 4, 4, 5, false}, Case{"LockLevels", 28, 28, 29, false},
                       Case{"LockLevels", 29, 29, -1, false}, Case{"LockLevels", -1, 0, 1, true},
                       Case{"LockLevels", 30, 29, -1, true}, Case{"LockLevels", 1000, 29, -1, true}}) {
    // Closes the scene of the previous case, so that each case opens its own store and screen. It
    // also runs before anything was opened and again when the test ends, so TearDown has to bear
    // repeated calls.
    TearDown();
    engine::log::setEcho(false);
    // The log keeps the lines of earlier cases; starting the count here leaves those out.
    const auto before = engine::log::lines().size();
    if (c.stored) {
      open({{c.stored, c.value}}, "LevelSelection");
    } else {
      open({}, "LevelSelection");
    }
    auto& screen = LevelSelection::instane.require();
    EXPECT_EQ(screen.unlockedLevels(), c.unlocked) << c.value;
    for (int i = 0; i < 30; ++i) {
      // The overlay and the marker below are found by child position, 1 and 2, so reordering a
      // level button's children in the scene breaks these checks.
      auto& level = *screen.Buttons_Levels[static_cast<std::size_t>(i)];
      EXPECT_EQ(level.getComponent<engine::Button>()->interactable, i <= c.unlocked) << c.value << " level " << i;
      EXPECT_EQ(level.child(1).activeSelf(), i > c.unlocked) << "lock overlay, " << c.value << " level " << i;
      EXPECT_EQ(level.child(2).activeSelf(), i == c.marker) << "next-unlock marker, " << c.value << " level " << i;
    }
    int corrections = 0;
    for (auto i = before; i < engine::log::lines().size(); ++i) {
      // The comparison adds 1 for a matching line and 0 otherwise, so the total also exposes a
      // correction that is logged twice.
      corrections += engine::log::lines()[i].find("stored \"LockLevels\"") != std::string::npos;
    }
    EXPECT_EQ(corrections, c.corrected ? 1 : 0) << c.value;
    if (c.stored) {
      EXPECT_EQ(store->getInt("LockLevels"), c.value) << "a bad value is corrected on screen, never rewritten";
    }
  }
}

TEST_F(LevelScreen, ShowsTheStoredBalanceAndLastPlayedLevelAndReportsItsStart) {
  open({{"HighScore", 1234}, {"LastLevel", 7}}, "LevelSelection");
  auto& screen = LevelSelection::instane.require();
  EXPECT_EQ(screen.HighScoreText->text, "1234");
  EXPECT_EQ(screen.lastPlayedlevel->text, "Your Last Played Level : 7");
  EXPECT_TRUE(engine::log::contains("Prog:: Start:LevelSelection"));
  EXPECT_EQ(runtime->time().timeScale, 1.0f);
}

TEST_F(LevelScreen, TheUnlockRewardOpensOneLevelAndStopsAtTheLast) {
  // One below the last index, so the first reward opens level 29 and the second has nothing left
  // to open.
  open({{"LockLevels", 28}}, "LevelSelection");
  auto& screen = LevelSelection::instane.require();
  screen.RewardSettings();
  EXPECT_EQ(store->getInt("LockLevels"), 29);
  EXPECT_TRUE(screen.Buttons_Levels[29]->getComponent<engine::Button>()->interactable);
  EXPECT_FALSE(screen.Buttons_Levels[29]->child(2).activeSelf()) << "no marker once every level is open";
  screen.RewardSettings();
  EXPECT_EQ(store->getInt("LockLevels"), 29);
}

TEST_F(LevelScreen, TheCoinRewardAddsTwoHundredAndNeverWrapsRound) {
  struct Case {
    int stored, expected;
  };
  // Adding 200 to INT_MAX - 100 would overflow, so the sum stops at INT_MAX. A negative balance
  // counts as 0 before the reward is added: -50 gives 200, not 150.
  for (const Case c : {Case{0, 200}, Case{150, 350}, Case{INT_MAX - 100, INT_MAX}, Case{INT_MAX, INT_MAX}, Case{-50, 200}}) {
    TearDown();
    engine::log::setEcho(false);
    open({{"HighScore", c.stored}}, "LevelSelection");
    auto& screen = LevelSelection::instane.require();
    object("Canvas/FreeCoins").getComponent<engine::Button>()->press();
    // Asserted first, because the closing check at the end would pass on a panel that had never
    // opened.
    ASSERT_TRUE(active("Canvas/videopanelfree"));
    screen.RewardSettingsCash();
    EXPECT_EQ(store->getInt("HighScore"), c.expected) << c.stored;
    EXPECT_EQ(screen.HighScoreText->text, std::to_string(c.expected));
    EXPECT_FALSE(active("Canvas/videopanelfree")) << "the free-coins offer closes";
  }
}

TEST_F(LevelScreen, OnlyAnUnlockedLevelCanBePicked) {
  engine::log::setEcho(false);
  // Opens indices 0 to 2, which makes 3 the nearest locked level.
  open({{"LockLevels", 2}}, "LevelSelection");
  auto& screen = LevelSelection::instane.require();
  screen.PlayBtn(2);
  EXPECT_EQ(store->getInt("CurrentLevel"), 2);
  EXPECT_EQ(runtime->sceneName(), "LevelSelection") << "PlayBtn stays on the screen";
  // One index just above the unlocked range and one below zero; both must leave the stored 2
  // alone.
  screen.CurrentLevel(3);
  screen.CurrentLevel(-1);
  // Gives a scene change that was wrongly requested the time to happen; without these frames the
  // scene name would not show it.
  frames(2);
  EXPECT_EQ(store->getInt("CurrentLevel"), 2) << "a locked level is refused";
  EXPECT_EQ(runtime->sceneName(), "LevelSelection");
  // Index 1 is Level02. Its button does both steps that PlayBtn splits: it stores the level and
  // moves on to the car screen.
  object(levelPath(1)).getComponent<engine::Button>()->press();
  frames(2);
  EXPECT_EQ(store->getInt("CurrentLevel"), 1);
  EXPECT_EQ(runtime->sceneName(), "CarSelection");
}

TEST_F(LevelScreen, ArrowsAndDotsFollowThePageAndASwipeSnapsToOne) {
  open({}, "LevelSelection");
  auto& screen = LevelSelection::instane.require();
  EXPECT_TRUE(active("Canvas/RightArrow"));
  EXPECT_FALSE(active("Canvas/LeftArrow"));
  // Halfway lies between the two pages, so neither end is reached and the first page's dot and
  // arrow must remain.
  screen.mainSlider->setHorizontalNormalizedPosition(0.5f);
  EXPECT_TRUE(active("Canvas/RightArrow")) << "mid-drag leaves arrows and dots as they were";
  EXPECT_EQ(screen.Dot1->sprite, "dot_green");
  screen.mainSlider->setHorizontalNormalizedPosition(0.0f);
  auto& ui = world->ui();
  // A swipe of a quarter page to the left brings page two in and settles exactly on it.
  ui.pointerDown(7, {700, 400});
  // Twenty small moves make up the 200 units of travel, so the scroller sees a continuous drag
  // rather than one jump.
  for (int x = 690; x >= 500; x -= 10) ui.pointerMove(7, {static_cast<float>(x), 400});
  ui.pointerUp(7, {500, 400});
  // The snap is spread over frames after the release; the exact comparison with 1.0 needs it to
  // have finished.
  frames(40);
  EXPECT_EQ(screen.mainSlider->horizontalNormalizedPosition(), 1.0f);
  EXPECT_FALSE(active("Canvas/RightArrow"));
  EXPECT_TRUE(active("Canvas/LeftArrow"));
  EXPECT_EQ(screen.Dot2->sprite, "dot_green");
  // A short nudge back is not a swipe: the view returns to the page it was on.
  ui.pointerDown(8, {500, 400});
  // Only 60 units of travel, against 200 for the swipe above, which is too little to change the
  // page.
  for (int x = 510; x <= 560; x += 10) ui.pointerMove(8, {static_cast<float>(x), 400});
  ui.pointerUp(8, {560, 400});
  frames(40);
  EXPECT_EQ(screen.mainSlider->horizontalNormalizedPosition(), 1.0f);
  // Unlike the swipe, the arrow's method moves the view at once, so no frames are run before the
  // check.
  screen.ScrollerGoLeft();
  EXPECT_EQ(screen.mainSlider->horizontalNormalizedPosition(), 0.0f);
  EXPECT_EQ(screen.Dot1->sprite, "dot_green");
}

TEST_F(LevelScreen, WithoutAnAdsManagerTheOffersShowTheirNoVideoPanel) {
  open({}, "LevelSelection");
  auto& screen = LevelSelection::instane.require();
  // Opened by hand so that the request can be seen to close it.
  screen.VideoPanel->setActive(true);
  screen.ShowRewardedVideo(1);
  // The requested reward's number is stored even though no video can be shown, and the second
  // offer overwrites it with 2.
  EXPECT_EQ(store->getInt("RewardLS"), 1);
  EXPECT_FALSE(active("Canvas/VideoPanel"));
  EXPECT_TRUE(active("Canvas/VideoNotPanel"));
  EXPECT_TRUE(engine::log::contains("CurrentLoadReward = 1"));
  screen.ShowRewardedVideoFreeCash(2);
  EXPECT_EQ(store->getInt("RewardLS"), 2);
  EXPECT_EQ(store->getInt("HighScore"), 0) << "no video, no coins";
}
