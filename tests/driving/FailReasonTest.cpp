// A lost level says why: the failure panel names what the car hit, or that it left the lot, and
// stays clear of ads for more than a second; leaving the panel sooner brings its ad at once.
// The built game headless, from the main menu (where the ads manager starts) into real levels,
// with no spare life, the car put against each kind of obstacle as a player would drive into it.
#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

struct Case {
  const char* what;
  int level;
  const char* carAt;  // x y z yaw: touching the obstacle, or inside an out-of-bounds volume
  double panelDelay;  // seconds from the incident to the panel
  const char* reason;
};

testing_support::CommandRun play(const std::string& script) {
  testing_support::TempDir data;
  data.write("fail.txt", script);
  return testing_support::runCommand(std::string(CARPARK_BUILD_DIR) + "/carpark --headless --no-draw --seed 1 --data-dir '" +
                                     data.str() + "' --script '" + data.file("fail.txt") + "'");
}

std::string failAt(const Case& c) {
  std::ostringstream s;
  s << "wait-scene MainMenu 10\nwait 0.6\nset-int Life 0\nset-int CurrentLevel " << c.level << "\nload GamePlay\n"
    << "wait-scene GamePlay 10\nwait 0.2\nteleport PlayerCar(Clone) " << c.carAt << "\nframes 3\n"
    << "expect-log pichkiooouuuun\nwait " << c.panelDelay - 0.1 << "\nexpect-active GameOver false\nwait 0.2\n"
    << "expect-active GameOver true\n";
  return s.str();
}

}  // namespace

TEST(FailReason, TheFailurePanelSaysWhatTheCarHitOrThatItLeftTheLotAndShowsItBeforeTheAd) {
  const Case cases[] = {
      {"a parked van", 0, "-8.75 0 25.25 0", 2.0, "You hit a parked car"},
      {"a cone", 0, "-18 0 2.1 0", 2.0, "You hit a cone"},
      {"a planter", 0, "16 0 2.1 0", 2.0, "You hit a planter"},
      {"a barrier", 7, "23.5 0 -4.455 0", 2.0, "You hit a barrier"},
      {"the grass beyond the kerb", 0, "-28.5 0 0 0", 1.0, "You left the lot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string reason = std::string("expect-text Canvas/GameOver/Card/FailReason ") + c.reason + "\n";
    const auto run = play(failAt(c) + reason + "expect-ad none\nwait 1.1\n" + reason +
                          "expect-ad none\nwait 0.4\nexpect-ad interstitial\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST(FailReason, LeavingTheFailurePanelBeforeItsAdBringsTheAdThenAndOnlyOnce) {
  const Case cone{"a cone", 0, "-18 0 2.1 0", 2.0, "You hit a cone"};
  const auto run = play(failAt(cone) + "expect-ad none\nclick Canvas/GameOver/Card/Restart\nexpect-ad interstitial\n"
                        "ad-finish\nexpect-ad none\nwait-scene GamePlay 5\nwait 2\nexpect-ad none\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}
