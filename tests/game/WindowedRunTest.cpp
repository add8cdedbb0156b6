// The game in a window (on a virtual display): its frames come as the display gives them, yet a
// script's waits and held controls last as long in game time as headless.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GameRun.hpp"
#include "support/TempDir.hpp"

using testing_support::runCommand;
using testing_support::runGame;
using testing_support::TempDir;

namespace {
// The speed of the last "pose PlayerCar(Clone) X Y Z YAW SPEED" line, or NaN.
double lastSpeed(const std::string& output) {
  double speed = std::nan("");
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string pose, path;
    double x, y, z, yaw, kmh;
    if (words >> pose >> path >> x >> y >> z >> yaw >> kmh && pose == "pose" && path == "PlayerCar(Clone)") speed = kmh;
  }
  return speed;
}
}  // namespace

TEST(WindowedRun, HoldingTheGasGivesTheHeadlessSpeed) {
  TempDir headlessData, windowData;
  const auto headless = runGame("window_clock.txt", headlessData.str());
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  // A small window draws far more than 60 frames a second: a clock that counted frames would be off.
  const auto windowed = runCommand("xvfb-run -a -s '-screen 0 1280x800x24' env SDL_AUDIODRIVER=dummy '" +
                                   std::string(CARPARK_BUILD_DIR) + "/carpark' --size 320x180 --seed 1 --time-limit 120 --data-dir '" +
                                   windowData.str() + "' --script '" + CARPARK_SOURCE_DIR + "/tests/scripts/window_clock.txt'");
  ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
  const double expected = lastSpeed(headless.output);
  ASSERT_GT(expected, 10.0) << headless.output;
  EXPECT_NEAR(lastSpeed(windowed.output), expected, 0.15 * expected) << windowed.output;
}
