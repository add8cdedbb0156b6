// Every level's par is the autopilot's median time over the cars: the proving tool drives every
// level with every car and fails when a par stands more than 15 % from that median, so stars
// stay earned against a time that can be driven. `./prove-levels --write-par` sets stale pars.
#include <gtest/gtest.h>

#include <string>

#include "support/ProvingTool.hpp"

TEST(ParTimes, EveryLevelsParIsWithinFifteenPercentOfTheProvingRunsMedian) {
  const auto run = testing_support::runProvingTool("--check-par");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("pars: 30 of 30 within 15% of the median"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("par stale:"), std::string::npos) << run.output;
}
