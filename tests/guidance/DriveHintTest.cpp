// The short hints at the start of the first levels, on the real driving scene: which level says
// what, and how long a hint stays — until its time is up, or until the player drives once it
// has had time to be read.
#include "driving/LevelPlay.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

using namespace driving_test;

namespace {

class DriveHint : public LevelPlay {
 protected:
  bool shown() { return active("Canvas/Hint/Card"); }
  std::string hint() { return object("Canvas/Hint/Card/Label").requireComponent<engine::Text>().text; }
  // A finger on the middle of an on-screen control for `held` seconds.
  void hold(const std::string& control, float held) {
    engine::UiSystem& ui = world->ui();
    ui.layout();
    const engine::gfx::Rect& r = object(control).requireComponent<engine::RectTransform>().rect();
    const glm::vec2 middle(r.x + r.w / 2, r.y + r.h / 2);
    ui.pointerDown(41, middle);
    seconds(held);
    ui.pointerUp(41, middle);
  }
};

}  // namespace

TEST_F(DriveHint, TheFirstThreeLevelsEachSayOneThing) {
  const struct {
    int level;
    const char* text;  // empty: no hint
  } cases[] = {
      {0, "Hold \u25b2 to go \u00b7 steer into the glowing bay"},
      {1, "Stop in the bay and wait for the bar to fill"},
      {2, "Tap R, then \u25b2 to back up \u00b7 D to go forward"},
      {3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    play(c.level, {{"UIPattern", 0}});
    EXPECT_EQ(shown(), *c.text != '\0');
    if (*c.text) {
      EXPECT_EQ(hint(), c.text);
    }
    TearDown();
  }
}

TEST_F(DriveHint, AHintStaysItsTimeOrGoesOnceThePlayerDrivesAfterReadingIt) {
  play(0, {{"UIPattern", 0}});
  seconds(6.8f);
  EXPECT_TRUE(shown()) << "left alone, it stays";
  seconds(0.3f);
  EXPECT_FALSE(shown()) << "gone after 7 s";
  TearDown();

  play(0, {{"UIPattern", 0}});
  hold("Canvas/Gas", 0.5f);
  seconds(1.8f);
  EXPECT_TRUE(shown()) << "gas at once: still there to be read";
  seconds(0.3f);
  EXPECT_FALSE(shown()) << "gone once read";
  TearDown();

  play(1, {{"UIPattern", 0}});
  seconds(3.0f);
  EXPECT_TRUE(shown());
  object("Canvas/Gear_R").requireComponent<engine::Button>().press();
  frames(2);
  EXPECT_FALSE(shown()) << "the reverse gear is driving too";
  TearDown();

  play(0, {{"UIPattern", 0}});
  parkInCurrentBay();
  ASSERT_TRUE(until([&] { return gp().levelDecided() || !shown(); }, 60 * 6));
  EXPECT_TRUE(gp().levelDecided()) << "still shown when the last bay is parked";
  frames(1);
  EXPECT_FALSE(shown()) << "and gone then, before the panel";
}
