// A run without drawing: the game plays and its script runs, and a script that would look at a
// picture is refused at its first such line before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameLog.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

TEST(NoDrawRun, PlaysWithoutAContextAndRefusesAScriptThatLooksAtPictures) {
  testing_support::TempDir data;
  const std::string game =
      std::string(CARPARK_BUILD_DIR) + "/carpark --no-draw --seed 1 --data-dir '" + data.str() + "' ";
  struct Case {
    const char* script;
    int exitCode;
    const char* line;
  };
  const Case cases[] = {
      {"wait-scene MainMenu 5\nclick Accept\nclick Play\nwait-scene LevelSelection 2\nquit\n", 0,
       "drawing is off in this run: --no-draw"},
      {"wait 1\nscreenshot shot.png\nquit\n", 2,
       "pictures.txt:2: a screenshot or pixel check needs a drawn frame, and --no-draw draws none"},
      {"# a comment\nwait 1\nexpect-pixel 10 10 0 0 0 5\n", 2,
       "pictures.txt:3: a screenshot or pixel check needs a drawn frame, and --no-draw draws none"},
  };
  for (const Case& c : cases) {
    data.write("pictures.txt", c.script);
    std::filesystem::remove(data.file(engine::log::fileName));  // each run's own lines
    const auto run = testing_support::runCommand(game + "--script '" + data.file("pictures.txt") + "'");
    const std::string log = testing_support::gameLog(data);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    EXPECT_NE(log.find(c.line), std::string::npos) << c.script << log;
    if (c.exitCode != 0) {
      EXPECT_NE(run.output.find(c.line), std::string::npos) << "a refusal is an error, shown: " << run.output;
      EXPECT_EQ(log.find("Prog:: Start"), std::string::npos) << "the run went on: " << log;
    }
  }
}
