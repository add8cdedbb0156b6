// The start-up path as a player meets it, run through the real game binary and content.
#include <gtest/gtest.h>

#include "GameRun.hpp"
#include "support/JsonLines.hpp"
#include "support/TempDir.hpp"

using testing_support::readJsonLines;
using testing_support::runGame;
using testing_support::TempDir;

// Both runs get the same data directory, so the second process starts from what the first one
// saved. The exit codes are asserted in order: after a failed first run the second script would
// meet the wrong stored state.
TEST(StartupJourney, FirstRunThenSecondRunKeepThePlayersChoices) {
  TempDir data;
  auto first = runGame("first_run.txt", data.str());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto second = runGame("second_run.txt", data.str());
  ASSERT_EQ(second.exitCode, 0) << second.output;

  // The file outlives the first process, so the count covers both runs. It is asserted before the
  // loop, which would pass without checking anything on an empty list.
  const auto recorded = readJsonLines(data.file("analytics.jsonl"));
  ASSERT_EQ(recorded.size(), 2u);
  for (const auto& e : recorded) {
    EXPECT_EQ(e["status"], "Start");
    EXPECT_EQ(e["world"], "Ostrelio");
    EXPECT_EQ(e["point"], "MainMenu");
    EXPECT_TRUE(e["time"].is_string());
  }
}

TEST(StartupJourney, PostponedConsentReturnsAndMenuMusicNeverDoubles) {
  TempDir data;
  auto run = runGame("later_and_revisit.txt", data.str());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(StartupJourney, AFailedExpectationNamesTheLineAndWhatWasFound) {
  TempDir data;
  // On a new installation the first-run defaults overwrite what the script set before.
  auto run = runGame("second_run.txt", data.str());
  // The script that exits with 0 after a first run must exit with 1 here, where the data directory
  // starts empty.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("second_run.txt:5: expect-float AudioListenerValue 0.3: found 1"), std::string::npos)
      << run.output;
}

TEST(StartupJourney, HeadlessRunOfFixedFramesExitsCleanly) {
  TempDir data;
  const std::string command = std::string(CARPARK_BUILD_DIR) + "/carpark --headless --frames 10 --data-dir '" +
                              data.str() + "' 2>&1";
  // The result is the shell's status, which is 0 when the command itself exited with 0.
  EXPECT_EQ(std::system(command.c_str()), 0);
}
