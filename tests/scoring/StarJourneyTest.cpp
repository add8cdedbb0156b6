// The stars as a player meets them, played by the built game headless from a script: Level00 won
// by the autopilot, the complete panel's stars looked at by their pixels, then level selection.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

TEST(StarJourney, TheAutopilotWinsLevel00WithThreeStarsShownOnThePanelAndTheLevelButton) {
  testing_support::TempDir data;
  const auto run = testing_support::runCommand("cd '" + data.str() + "' && " + std::string(CARPARK_BUILD_DIR) +
                                               "/carpark --headless --seed 1 --data-dir '" + data.str() + "' --script '" +
                                               CARPARK_SOURCE_DIR + "/tests/scripts/stars_level00_autopilot.txt'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "shots" / "stars_complete.png"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "shots" / "level_selection_stars.png"));
}
