// The autopilot as a player hands it the car and takes it back, played by the built game headless
// from the scripts in tests/scripts on the real levels: switched off it lets go at once, switched
// on again or after a respawn it parks in every bay with no crash.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "support/PoseLines.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

struct Journey {
  testing_support::CommandRun run;
  std::vector<std::array<double, 2>> places;  // x and z of each "pose" line
};

Journey play(const std::string& script) {
  testing_support::TempDir data;
  Journey j;
  j.run = testing_support::runCommand("cd '" + data.str() + "' && SDL_AUDIODRIVER=dummy " + std::string(CARPARK_BUILD_DIR) +
                                      "/carpark --headless --no-draw --seed 1 --data-dir '" + data.str() + "' --script '" +
                                      CARPARK_SOURCE_DIR + "/tests/scripts/" + script + "'");
  for (const auto& p : testing_support::playerCarPoses(j.run.output)) j.places.push_back({p.x, p.z});
  return j;
}

double apart(const std::array<double, 2>& a, const std::array<double, 2>& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

}  // namespace

TEST(AutopilotJourneys, EachHandOverEndsWithEveryBayParkedAndNoCrash) {
  for (const char* script : {"autopilot_handover.txt", "autopilot_after_respawn.txt"}) {
    SCOPED_TRACE(script);
    const Journey j = play(script);
    ASSERT_EQ(j.run.exitCode, 0) << j.run.output;
    EXPECT_NE(j.run.output.find("autopilot: result completed=yes"), std::string::npos) << j.run.output;
    EXPECT_NE(j.run.output.find(" crashes=0 lives_lost=0 "), std::string::npos) << j.run.output;
  }
}

TEST(AutopilotJourneys, SwitchedOffItLetsGoOfTheCarAtOnce) {
  const Journey j = play("autopilot_handover.txt");
  ASSERT_EQ(j.places.size(), 3u) << j.run.output;
  EXPECT_LT(apart(j.places[0], j.places[1]), 0.05) << "the car drove on with the autopilot off";
  EXPECT_GT(apart(j.places[1], j.places[2]), 1.0) << "the car did not answer the player's pedal";
}
