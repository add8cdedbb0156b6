// The kept log stays bounded: a line repeated every step is counted, not kept, and the oldest
// lines go when there are very many.
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, ALineRepeatedEveryStepIsCountedNotKept) {
  log::setEcho(false);
  const auto before = log::lines().size();
  for (int step = 0; step < 500; ++step) log::error("Car.fixedUpdate on 'Car' stopped: no wheel");
  log::info("level done");
  log::setEcho(true);
  const auto& lines = log::lines();
  ASSERT_EQ(lines.size(), before + log::keptRepeats + 2);
  EXPECT_EQ(lines[before], "error: Car.fixedUpdate on 'Car' stopped: no wheel");
  EXPECT_EQ(lines[lines.size() - 2], "(the line before repeated " + std::to_string(500 - log::keptRepeats) + " more times)");
  EXPECT_EQ(lines.back(), "level done");
}

TEST(Log, KeepsAtMostItsLimitOfLinesAndTheNewest) {
  log::setEcho(false);
  for (std::size_t i = 0; i < log::keptLines * 2 + 7; ++i) log::info("line " + std::to_string(i));
  log::setEcho(true);
  EXPECT_LE(log::lines().size(), log::keptLines);
  EXPECT_EQ(log::lines().back(), "line " + std::to_string(log::keptLines * 2 + 6));
  EXPECT_TRUE(log::contains("line " + std::to_string(log::keptLines * 2)));
}

}  // namespace
}  // namespace engine
