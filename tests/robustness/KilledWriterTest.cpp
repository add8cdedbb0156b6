// A handful of the kill tool's kills: a writer of the store killed at random moments leaves a
// store that opens in place, passes the integrity check and holds every returned write.
#include <gtest/gtest.h>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

TEST(KilledWriter, LeavesAnIntactStoreWithEveryReturnedWrite) {
  testing_support::TempDir dir;
  const auto run = testing_support::runCommand(std::string(CARPARK_BUILD_DIR) + "/tools/killstore/killstore --kills 12 --max-ms 30 --seed 7 --dir '" +
                                               dir.str() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("kills 12, damaged stores 0, lost writes 0"), std::string::npos) << run.output;
}
