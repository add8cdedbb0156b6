// The proving tool on a sample of the levels, about one in five, with the largest car: the autopilot
// drives each through the real game, headless, and must park in every bay without a crash; and a
// sample of perturbed starts on tight levels (put off the start and switched on late, and taken
// over from a player driving). The full tables are `./prove-levels` and `./prove-levels --perturb`.
#include <gtest/gtest.h>

#include <string>

#include "support/ProvingTool.hpp"

TEST(ProveLevels, TheAutopilotCompletesASampleOfTheLevelsWithoutACrash) {
  const auto run = testing_support::runProvingTool("--levels 0,5,10,15,20,24 --cars 2");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("proved: 6 of 6"), std::string::npos) << run.output;
  // One row a pair, as the table promises.
  for (const char* row : {"    0   2       yes", "   24   2       yes"}) EXPECT_NE(run.output.find(row), std::string::npos) << run.output;
}

TEST(ProveLevels, TheAutopilotFinishesFromPerturbedStartsAndTakeOvers) {
  // Three starts a pair: two put off the start and late, one taken over from a moving car.
  const auto run = testing_support::runProvingTool("--perturb --levels 16,27,29 --cars 4 --starts 3");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("perturbed: 9 of 9"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("level starts completed crashes give-ups"), std::string::npos) << run.output;
}
