// Driving the first level from the on-screen controls, through the real game and a script.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GameRun.hpp"
#include "support/PoseLines.hpp"
#include "support/TempDir.hpp"

using testing_support::Pose;
using testing_support::runGame;
using testing_support::TempDir;

namespace {
std::vector<Pose> poses(const std::string& output) { return testing_support::playerCarPoses(output); }
// Distance moved along the direction the car faced at `from`: positive forwards, negative
// backwards, zero for a purely sideways move. With a yaw of 90, going from x = 0 to x = 3 gives 3.
double headingDot(const Pose& from, const Pose& to) {
  const double yaw = from.yaw * M_PI / 180.0;  // 0 faces +z; positive turns left, towards +x
  return (to.x - from.x) * std::sin(yaw) + (to.z - from.z) * std::cos(yaw);
}
}  // namespace

TEST(DrivingJourney, GasBrakeLeftAndReverseDoWhatTheySay) {
  TempDir data;
  auto run = runGame("drive_basics.txt", data.str());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto p = poses(run.output);
  // The script prints one pose at the start and one after each of gas, brake, left and reverse;
  // the indices below depend on that order.
  ASSERT_EQ(p.size(), 5u) << run.output;
  const double forward = headingDot(p[0], p[1]);
  EXPECT_GT(forward, 8.0) << "three seconds of gas move a small car on";
  EXPECT_LT(forward, 30.0);
  EXPECT_GT(p[1].speed, 20.0);
  EXPECT_LT(p[1].speed, 70.0);
  EXPECT_NEAR(p[2].speed, 0.0, 0.5) << "the brake stops it";
  EXPECT_GT(p[3].yaw - p[2].yaw, 20.0) << "gas with left turns it left";
  EXPECT_LT(p[4].speed, -5.0) << "reverse gear drives it backwards";
  // Measured against the heading before reversing, so the car must really have moved back and not
  // merely show a negative speed.
  EXPECT_LT(headingDot(p[3], p[4]), -1.0);
}
