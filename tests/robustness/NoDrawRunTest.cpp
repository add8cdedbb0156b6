// A run without drawing: the game plays and its script runs, and a script that would look at a
// picture is refused at its first such line before anything runs.
#include <gtest/gtest.h>

#include <string>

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
    const auto run = testing_support::runCommand(game + "--script '" + data.file("pictures.txt") + "'");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << c.script << run.output;
    if (c.exitCode != 0) {
      EXPECT_EQ(run.output.find("Prog:: Start"), std::string::npos) << "the run went on: " << run.output;
    }
  }
}
