// Car selection on its real scene: ownership and the buttons it decides, browsing, buying,
// the coin reward, starting the drive, and stored values out of range.
#include <climits>

#include "driving/DrivingScene.hpp"
#include "frontend/CarBuy.hpp"
#include "frontend/CarSelection.hpp"

using driving_test::DrivingScene;

namespace {
using CarScreen = DrivingScene;
}

TEST_F(CarScreen, AFirstVisitOwnsCarZeroAndOffersOnlySelect) {
  open({}, "CarSelection");
  auto& screen = CarSelection::instance.require();
  // Nothing was stored beforehand, so the screen itself must have written the ownership of car 0.
  EXPECT_EQ(store->getInt("UnlockR0"), 1);
  EXPECT_EQ(screen.index, 0);
  EXPECT_TRUE(active("Stage/Players/Car0"));
  EXPECT_TRUE(active("Canvas/SelectBtn"));
  EXPECT_FALSE(active("Canvas/BuyBtn"));
  EXPECT_FALSE(active("Canvas/RateUsBtn"));
  EXPECT_FALSE(active("Canvas/PriceBadge"));
  EXPECT_TRUE(active("Canvas/Cards/Card0")) << "the shown car's figures";
  EXPECT_TRUE(engine::log::contains("Prog:: Start:CarSelection"));
  // The other cars must not be given away along with the first.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(store->getInt("UnlockR" + std::to_string(i)), 0);
}

TEST_F(CarScreen, BrowsingWrapsRoundAndDecidesTheButtonsPerCar) {
  // Cars 0 and 2 are owned and 1, 3 and 4 are not, so the steps below meet both kinds on the way
  // round.
  open({{"UnlockR2", 1}}, "CarSelection");
  auto& screen = CarSelection::instance.require();
  struct Step {
    bool next;
    int index;
    bool select, buy;
  };
  // The first step goes back from car 0 to car 4. The rest go forward through every car and end
  // with the wrap from 4 to 0.
  for (const Step s : {Step{false, 4, false, true}, Step{true, 0, true, false}, Step{true, 1, false, true},
                       Step{true, 2, true, false}, Step{true, 3, false, true}, Step{true, 4, false, true},
                       Step{true, 0, true, false}}) {
    s.next ? screen.NextPlayer() : screen.PreviousePlayer();
    EXPECT_EQ(screen.index, s.index);
    // Looks at all five cars, so one left visible from the step before is caught.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(active("Stage/Players/Car" + std::to_string(i)), i == s.index) << s.index;
    EXPECT_EQ(active("Canvas/SelectBtn"), s.select) << s.index;
    EXPECT_EQ(active("Canvas/BuyBtn"), s.buy) << s.index;
    EXPECT_EQ(active("Canvas/PriceBadge"), s.buy) << s.index;
    EXPECT_FALSE(active("Canvas/RateUsBtn")) << "browsing never offers rate-us";
    if (s.buy) {
      // The text must follow the price component of the car on show, so a badge left from another
      // car fails.
      EXPECT_EQ(screen.RikshawPrice->text,
                std::to_string(screen.Players->child(s.index).getComponent<CarBuy>()->price));
    }
  }
}

TEST_F(CarScreen, BuyingNeedsTheWholePriceAndNeverLeavesLessThanNothing) {
  struct Case {
    int balance;
    bool bought;
    int after;
  };
  open({}, "CarSelection");
  const int price = CarSelection::instance->Players->child(1).getComponent<CarBuy>()->price;
  // A price of zero would make the case one coin short a negative balance and blur the two
  // refusals.
  ASSERT_GT(price, 0);
  // Covers the exact price, one coin short, the largest balance and a debt. A refused purchase
  // must leave the balance as it was, even a negative one.
  for (const Case c : {Case{price, true, 0}, Case{price - 1, false, price - 1}, Case{INT_MAX, true, INT_MAX - price},
                       Case{-5, false, -5}}) {
    TearDown();
    engine::log::setEcho(false);
    // The lock is written back each time, because an earlier case may have bought the car and the
    // store outlasts TearDown.
    open({{"HighScore", c.balance}, {"UnlockR1", 0}}, "CarSelection");
    auto& screen = CarSelection::instance.require();
    // Browses from car 0 to car 1, the one whose price and lock the case sets up.
    screen.NextPlayer();
    screen.buyLogic();
    EXPECT_EQ(store->getInt("HighScore"), c.after) << c.balance;
    EXPECT_EQ(store->getInt("UnlockR1"), c.bought ? 1 : 0) << c.balance;
    EXPECT_EQ(active("Canvas/NotEnoughCashDailog"), !c.bought) << c.balance;
    EXPECT_EQ(active("Canvas/SelectBtn"), c.bought) << c.balance;
    EXPECT_EQ(active("Canvas/PriceBadge"), !c.bought) << c.balance;
  }
}

TEST_F(CarScreen, StoredChoicesOutOfRangeShowSomethingSound) {
  struct Case {
    std::vector<std::pair<std::string, int>> keys;
    int index;
    bool select;
    const char* logged;
  };
  // An index outside 0 to 4 falls back to car 0, which is owned. A damaged ownership value keeps
  // its car on show but counts as not owned. The last case expects no message and must stay last,
  // because the checks after the loop use its scene.
  const Case cases[] = {
      {{{"CurrentPlayer", 7}}, 0, true, "stored \"CurrentPlayer\" 7 is outside 0..4; using 0"},
      {{{"CurrentPlayer", -2}}, 0, true, "stored \"CurrentPlayer\" -2 is outside 0..4; using 0"},
      {{{"CurrentPlayer", 3}, {"UnlockR3", 5}}, 3, false, "\"UnlockR3\" 5 is neither 0 nor 1"},
      {{{"CurrentPlayer", 1}}, 1, false, nullptr},
  };
  for (const Case& c : cases) {
    TearDown();
    engine::log::setEcho(false);
    open(c.keys, "CarSelection");
    auto& screen = CarSelection::instance.require();
    EXPECT_EQ(screen.index, c.index);
    EXPECT_EQ(active("Canvas/SelectBtn"), c.select) << c.index;
    // A null text means the case makes no claim about the log.
    if (c.logged) {
      EXPECT_TRUE(engine::log::contains(c.logged)) << c.logged;
    }
  }
  // The last case: car 1 on wake, not owned, offers rate-us, which unlocks it.
  auto& screen = CarSelection::instance.require();
  EXPECT_TRUE(active("Canvas/RateUsBtn"));
  // Needs no coins: the car is unlocked, the visit is remembered in its own key and the store page
  // is requested.
  screen.RateUS();
  EXPECT_EQ(store->getInt("UnlockR1"), 1);
  EXPECT_EQ(store->getInt("RateUS"), 1);
  EXPECT_TRUE(active("Canvas/SelectBtn"));
  EXPECT_TRUE(engine::log::contains("open url https://play.example.com/store/apps/details?id=com.carpark.game"));
}

TEST_F(CarScreen, SelectingPicksTheLayoutAndLoadsTheDriveWithTheBar) {
  open({{"UnlockR2", 1}, {"LockLevels", 3}, {"CurrentLevel", 2}}, "CarSelection");
  auto& screen = CarSelection::instance.require();
  // No car is stored, so the screen starts on car 0 and this shows car 1, which is not owned.
  screen.NextPlayer();
  screen.SelectUI();
  EXPECT_EQ(store->getInt("CurrentPlayer"), 0) << "the car on show is not owned: nothing is selected";
  screen.NextPlayer();
  screen.SelectUI();
  EXPECT_EQ(store->getInt("CurrentPlayer"), 2);
  EXPECT_TRUE(active("Canvas/uipattrenpanel"));
  // A layout number that does not exist must not start the loading, so the valid choice after it
  // still can.
  screen.SelectedLevel(7);
  EXPECT_FALSE(active("Canvas/Loading")) << "no such layout";
  screen.SelectedLevel(1);
  EXPECT_EQ(store->getInt("UIPattern"), 1);
  // Choosing a layout must not disturb the level that was stored before.
  EXPECT_EQ(store->getInt("CurrentLevel"), 2);
  EXPECT_TRUE(active("Canvas/Loading"));
  // The load takes a number of frames that is not fixed, so this waits for the scene by name and
  // gives up after 120.
  for (int i = 0; i < 120 && runtime->sceneName() != "GamePlay"; ++i) frames(1);
  EXPECT_EQ(runtime->sceneName(), "GamePlay");
  EXPECT_TRUE(engine::log::contains("Current player = 2"));
}

TEST_F(CarScreen, TheCoinRewardClosesTheDialogsAndTheSorryPanelOpensAlone) {
  open({{"HighScore", 40}}, "CarSelection");
  auto& screen = CarSelection::instance.require();
  // Both dialogs are opened by hand so that the reward has something to close.
  screen.NotEnoughCashDailog->setActive(true);
  screen.FreeCashPanel->setActive(true);
  screen.GiveFreeCash();
  // The reward is 200 on top of the 40 already there.
  EXPECT_EQ(store->getInt("HighScore"), 240);
  EXPECT_EQ(screen.CashAmount->text, "240");
  EXPECT_FALSE(active("Canvas/NotEnoughCashDailog"));
  EXPECT_FALSE(active("Canvas/FreeCashPanel"));
  // Opened again, because the sorry panel has to replace this one rather than appear over it.
  screen.FreeCashPanel->setActive(true);
  screen.ShowRewardedVideo();  // no ads manager on this screen yet: no video
  EXPECT_FALSE(active("Canvas/FreeCashPanel"));
  EXPECT_TRUE(active("Canvas/SooryVideoPanel"));
  // Still the balance from before: a video that was not shown pays nothing.
  EXPECT_EQ(store->getInt("HighScore"), 240);
}
