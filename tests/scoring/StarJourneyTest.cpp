// The stars as a player meets them, played by the built game headless from scripts: Level00 won
// by the autopilot (without drawing), then the complete panel and level selection looked at by
// their pixels in a second run on the same store.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

testing_support::CommandRun play(const std::string& script, const std::string& options,
                                 const testing_support::TempDir& data) {
  return testing_support::runCommand("cd '" + data.str() + "' && " + std::string(CARPARK_BUILD_DIR) +
                                     "/carpark --headless " + options + " --seed 1 --data-dir '" + data.str() +
                                     "' --script '" + CARPARK_SOURCE_DIR + "/tests/scripts/" + script + "'");
}

}  // namespace

TEST(StarJourney, TheAutopilotWinsLevel00WithThreeStarsShownOnThePanelAndTheLevelButtons) {
  testing_support::TempDir data;
  const auto won = play("stars_level00_autopilot.txt", "--no-draw", data);
  ASSERT_EQ(won.exitCode, 0) << won.output;
  const auto seen = play("stars_pictures.txt", "--size 640x360", data);
  EXPECT_EQ(seen.exitCode, 0) << seen.output;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "shots" / "stars_complete.png"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "shots" / "level_selection_stars.png"));
}
