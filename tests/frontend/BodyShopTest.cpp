// The paint shop on its real scene: the shared materials every car uses, the swatches, buying,
// the play button's readiness, the effect's timing, the loading screen and bad stored values.
#include <climits>

#include "driving/DrivingScene.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "frontend/BodyShop.hpp"
#include "frontend/buycolor.hpp"

using driving_test::DrivingScene;

namespace {
using PaintShop = DrivingScene;

// Reads the shared material, which is what the cars are drawn with. Needs an open scene, and a
// material and parameter that exist, since both results are dereferenced directly.
glm::vec4 colourOf(const char* material, const char* param) {
  return *engine::Graphics::current()->materials().find(material)->getColor(param);
}
// Turns channels of 0 to 255 into 0 to 1 and sets alpha to 1 whatever it was: {255, 235, 4, 255}
// becomes about (1, 0.92, 0.016, 1).
glm::vec4 opaque(glm::vec4 c) { return {glm::vec3(c) / 255.0f, 1.0f}; }
}  // namespace

TEST_F(PaintShop, EveryOpeningPaintsColourZeroAndTheFirstMarksItself) {
  open({}, "BodyShop");
  EXPECT_EQ(store->getInt("STARTGAME"), 1);
  EXPECT_EQ(colourOf("PlayerCar", "_Color"), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(colourOf("CarWheels", "_EmissionColor"), opaque({255, 235, 4, 255}));
  auto& shop = BodyShop::instance.require();
  EXPECT_GE(shop.hint(), 0);
  // Seven hints, numbered 0 to 6. The choice varies, so only its range is checked here.
  EXPECT_LE(shop.hint(), 6);
  // Leaves another colour on the material, so the second opening has something to reset.
  shop.Change_CarColor(3);
  TearDown();
  open({}, "BodyShop");
  EXPECT_EQ(colourOf("PlayerCar", "_Color"), glm::vec4(0, 1, 0, 1)) << "a later opening starts from colour 0 again";
}

TEST_F(PaintShop, EachColourPaintsOpaqueAndALockedOneShowsItsRealPrice) {
  open({{"HighScore", 0}}, "BodyShop");
  auto& shop = BodyShop::instance.require();
  auto& play = *shop.Playbtn;
  for (int i = 0; i < BodyShop::colours; ++i) {
    shop.Change_CarColor(i);
    // Holds for locked colours too: choosing one paints the car as a preview, and only playing is
    // barred.
    EXPECT_EQ(colourOf("PlayerCar", "_Color"), opaque(BodyShop::schemes[i].body)) << i << ": alpha 0 must not make it vanish";
    EXPECT_EQ(colourOf("CarWheels", "_EmissionColor"), opaque(BodyShop::schemes[i].wheelGlow)) << i;
    // With no colour bought, 0 is the one that is free.
    const bool locked = i > 0;
    EXPECT_EQ(play.getComponent<engine::Button>()->interactable, !locked) << i;
    EXPECT_EQ(play.getComponent<engine::Image>()->sprite, locked ? shop.PlayNotReady : shop.PlayReady) << i;
    EXPECT_EQ(active("Canvas/buybutton"), locked) << i;
    EXPECT_EQ(active("Canvas/PriceImage"), locked) << i;
    // The badge is compared with the swatch's own price component, so a price changed in the scene
    // does not break the test.
    if (locked) {
      EXPECT_EQ(shop.PriceImage->child(0).getComponent<engine::Text>()->text,
                std::to_string(shop.ColorPanel->child(i).getComponent<buycolor>()->price))
          << "the badge shows what buying costs";
      EXPECT_EQ(shop.chosenColour(), i);
    }
  }
  // The loop ended on the last colour, and the indices below, the first past the end among them,
  // must leave that paint alone.
  const glm::vec4 before = colourOf("PlayerCar", "_Color");
  for (int outside : {6, -1, 1000}) {
    shop.Change_CarColor(outside);
    EXPECT_EQ(colourOf("PlayerCar", "_Color"), before) << outside;
    EXPECT_TRUE(shop.CAR->child(0).activeSelf()) << "the effect still shows";
  }
  seconds(1.1f);
  EXPECT_FALSE(shop.CAR->child(0).activeSelf());
}

TEST_F(PaintShop, BuyingNeedsTheWholePriceAndTheColourStaysBought) {
  open({}, "BodyShop");
  // The price is read from the real scene so that the cases can sit exactly at it and one coin
  // under it.
  const int price = BodyShop::instance->ColorPanel->child(3).getComponent<buycolor>()->price;
  struct Case {
    int balance;
    bool bought;
    int after;
  };
  // The successful purchase has to come last, because the reopening after the loop relies on what
  // it stored.
  for (const Case c : {Case{price - 1, false, price - 1}, Case{price, true, 0}}) {
    TearDown();
    // The store outlasts TearDown, so the balance and the lock are set afresh for each case.
    open({{"HighScore", c.balance}, {"UnlockColor3", 0}}, "BodyShop");
    auto& shop = BodyShop::instance.require();
    shop.Change_CarColor(3);
    shop.buyColorLogic();
    EXPECT_EQ(store->getInt("HighScore"), c.after) << c.balance;
    EXPECT_EQ(store->getInt("UnlockColor3"), c.bought ? 1 : 0) << c.balance;
    EXPECT_EQ(active("Canvas/DonthaveEnoughCash"), !c.bought) << c.balance;
    EXPECT_EQ(shop.Playbtn->getComponent<engine::Button>()->interactable, c.bought) << c.balance;
    EXPECT_EQ(shop.ColorPanel->child(3).child(0).activeSelf(), !c.bought) << "lock overlay, " << c.balance;
  }
  TearDown();
  // No keys are passed, so the colour can only be unlocked by what the last case saved.
  open({}, "BodyShop");
  auto& shop = BodyShop::instance.require();
  EXPECT_FALSE(shop.ColorPanel->child(3).getComponent<buycolor>()->Locked) << "bought in an earlier run";
  EXPECT_FALSE(shop.ColorPanel->child(3).child(0).activeSelf());
  shop.Change_CarColor(3);
  EXPECT_TRUE(shop.Playbtn->getComponent<engine::Button>()->interactable);
  EXPECT_FALSE(active("Canvas/buybutton"));
}

TEST_F(PaintShop, TheEffectHidesOneSecondAfterEachChange) {
  open({}, "BodyShop");
  auto& shop = BodyShop::instance.require();
  shop.Change_CarColor(2);
  seconds(0.5f);
  shop.Change_CarColor(0);
  // Now 1.05 s after the first change but 0.55 s after the second. The effect is already hidden,
  // so a second change does not extend the first one's time.
  seconds(0.55f);
  EXPECT_FALSE(shop.CAR->child(0).activeSelf()) << "hidden one second after the first change";
  // Reaches 1.55 s, beyond the second change's own end at 1.5 s, so no earlier timer can hide the
  // effect of the next change.
  seconds(0.5f);  // the second change's own run has passed too
  shop.Change_CarColor(1);
  seconds(0.5f);
  EXPECT_TRUE(shop.CAR->child(0).activeSelf());
  seconds(0.55f);
  EXPECT_FALSE(shop.CAR->child(0).activeSelf());
}

TEST_F(PaintShop, PlayShowsAHintAndDrivesFiveSecondsLaterButNotInAnUnboughtColour) {
  engine::log::setEcho(false);
  open({}, "BodyShop");
  auto& shop = BodyShop::instance.require();
  // Colour 4 is locked in a new store, so playing must do nothing until a free colour is chosen.
  shop.Change_CarColor(4);
  shop.PlayLevels();
  EXPECT_FALSE(active("LoadingCanvas/Loading")) << "a colour not bought yet cannot be driven";
  shop.Change_CarColor(0);
  shop.PlayLevels();
  EXPECT_FALSE(active("Canvas"));
  EXPECT_TRUE(active("LoadingCanvas/Loading"));
  int shown = 0;
  // Counts the visible hints, since checking the chosen one alone would not notice a second left
  // on.
  for (std::size_t i = 0; i < shop.LoadingHints->childCount(); ++i) shown += shop.LoadingHints->child(i).activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(shop.LoadingHints->child(static_cast<std::size_t>(shop.hint())).activeSelf());
  EXPECT_GE(shop.LoadingHints->childCount(), 7u);
  // Stops at 4.9 s with the shop still loaded, and the step to 5.1 s must cross into the drive.
  seconds(4.9f);
  EXPECT_EQ(runtime->sceneName(), "BodyShop");
  seconds(0.2f);
  EXPECT_EQ(runtime->sceneName(), "GamePlay");
}

TEST_F(PaintShop, ShowsOnlyAnOwnedCarAndCoinRewardsNeverWrap) {
  struct Case {
    std::vector<std::pair<std::string, int>> keys;
    int shown, stored;
  };
  // An owned car is shown as stored. A car in range but not owned is replaced by 0, in the store
  // as well. A number outside the range shows car 0 too, but the stored value is left as it was.
  const Case cases[] = {
      {{{"CurrentPlayer", 2}, {"UnlockR2", 1}}, 2, 2},
      {{{"CurrentPlayer", 3}, {"UnlockR3", 0}}, 0, 0},
      {{{"CurrentPlayer", 7}}, 0, 7},
      {{{"CurrentPlayer", -2}}, 0, -2},
  };
  for (const Case& c : cases) {
    TearDown();
    engine::log::setEcho(false);
    open(c.keys, "BodyShop");
    auto& shop = BodyShop::instance.require();
    // Checks all five cars, so exactly one may be visible.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shop.Players->child(i).activeSelf(), i == c.shown) << c.shown;
    EXPECT_EQ(store->getInt("CurrentPlayer"), c.stored);
  }
  TearDown();
  // Only 10 below the largest int, so the reward must stop at the limit instead of overflowing to
  // a negative balance.
  open({{"HighScore", INT_MAX - 10}}, "BodyShop");
  BodyShop::instance->RewardeResult();
  EXPECT_EQ(store->getInt("HighScore"), INT_MAX);
  EXPECT_FALSE(active("Canvas/VideoPanel"));
}

TEST_F(PaintShop, WithoutAVideoTheOfferSaysSo) {
  open({}, "BodyShop");
  auto& shop = BodyShop::instance.require();
  shop.ShowVideoPanel();
  // No video is available here, so the notice must open and no coins may be paid.
  shop.ShowRewardedVideo();
  EXPECT_TRUE(active("Canvas/VideoNotPanel"));
  EXPECT_EQ(store->getInt("HighScore"), 0);
}
