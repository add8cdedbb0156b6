// Whole journeys of the driving scene, played by the built game headless from the scripts in
// tests/scripts, on the real levels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "support/JsonLines.hpp"
#include "support/PoseLines.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

// What one run leaves behind: its exit code and output, and the player car's poses in the order
// they were printed. A pose is x, y, z, yaw and speed, so the tests below read index 3 as the yaw
// and 4 as the speed.
struct Journey {
  testing_support::CommandRun run;
  std::vector<std::array<double, 5>> poses;
};

// Runs the game from inside the data folder, so that files a script saves under a relative path,
// such as the pictures in shots, land there. The folder belongs to the caller, which can still
// read those files after the run. No --no-draw is passed here, as one journey expects pictures.
Journey play(const std::string& script, const testing_support::TempDir& data) {
  Journey r;
  r.run = testing_support::runCommand("cd '" + data.str() + "' && " + std::string(CARPARK_BUILD_DIR) +
                                      "/carpark --headless --seed 1 --data-dir '" + data.str() + "' --script '" +
                                      CARPARK_SOURCE_DIR + "/tests/scripts/" + script + "'");
  for (const auto& p : testing_support::playerCarPoses(r.run.output)) r.poses.push_back({p.x, p.y, p.z, p.yaw, p.speed});
  return r;
}

// Distance on the ground: the height at index 1 is left out.
double distance2d(const std::array<double, 5>& p, double x, double z) { return std::hypot(p[0] - x, p[2] - z); }

// The progression events of a run, "status point" each, in order.
std::vector<std::string> progression(const testing_support::TempDir& data) {
  // Read from the file in the data folder, so call it after play() with that same folder. An event
  // without a status or a point leaves that half blank.
  std::vector<std::string> out;
  for (const auto& e : testing_support::readJsonLines(data.file("analytics.jsonl"))) {
    out.push_back(e.value("status", "") + " " + e.value("point", ""));
  }
  return out;
}

}  // namespace

TEST(DrivingJourneys, ParkingPaysCompletesAndNextAndRestartPlayTheRightLevels) {
  testing_support::TempDir data;
  const Journey r = play("park_then_next_and_restart.txt", data);
  // The exit code is the whole check here; the output is shown so that a failing step can be
  // found.
  EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
}

TEST(DrivingJourneys, CrashesOutOfBoundsAndACheckpointMoveLivesAndRespawns) {
  testing_support::TempDir data;
  const Journey r = play("crash_bounds_checkpoint.txt", data);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  // Stops the test on a missing or extra pose, since the checks below pick poses by index.
  ASSERT_EQ(r.poses.size(), 3u) << r.run.output;
  EXPECT_LT(distance2d(r.poses[0], -18.0, 2.1), 0.3) << "held where it crashed until the respawn";
  EXPECT_LT(distance2d(r.poses[1], 1.25, -10.0), 0.3) << "two seconds later at the start";
  EXPECT_LT(distance2d(r.poses[2], 1.25, 9.0), 0.3) << "out of bounds: back at the checkpoint passed";
}

TEST(DrivingJourneys, DrivenWithThePedalsTheCarParksInLevel00AndWinsIt) {
  testing_support::TempDir data;
  const Journey r = play("drive_and_park_level00.txt", data);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  ASSERT_EQ(r.poses.size(), 1u) << r.run.output;
  EXPECT_LT(distance2d(r.poses[0], 1.25, 29.45), 0.5) << "stopped square in the bay";
  // Found here because play() made the data folder the working folder.
  EXPECT_TRUE(std::filesystem::exists(data.path() / "shots" / "gauge_filling.png"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "shots" / "level_complete.png"));
}

TEST(DrivingJourneys, RoundTheCornerIsWonWithTheWheelThePedalsAndTheGearButtons) {
  testing_support::TempDir data;
  const Journey r = play("win_level01_by_hand.txt", data);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  ASSERT_EQ(r.poses.size(), 2u) << r.run.output;
  // Inside the painted outline: the bays are 2.67 m wide and 6.5 m deep.
  EXPECT_LT(std::fabs(r.poses[0][0] + 2.67), 0.4) << "in the first bay, round the corner";
  // The bay is much longer than it is wide, so the car gets 1 m of play lengthwise against 0.4 m
  // sideways.
  EXPECT_LT(std::fabs(r.poses[0][2] - 7.6), 1.0);
  EXPECT_LT(std::fabs(r.poses[0][3]), 10.0) << "facing into it";
  EXPECT_LT(std::fabs(r.poses[1][0] + 2.67), 0.4) << "in the bay across the aisle";
  EXPECT_LT(std::fabs(r.poses[1][2] + 7.93), 1.0);
  // The size of the angle is compared because south is the turning point between the signs: 179
  // and -179 are both nearly square.
  EXPECT_GT(std::fabs(r.poses[1][3]), 165.0) << "nose in, facing south";
}

TEST(DrivingJourneys, ANewPlayerWhoLetsGoOfTheGasNearTheBayParksInLevel00) {
  testing_support::TempDir data;
  const Journey r = play("first_level_let_go.txt", data);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  ASSERT_EQ(r.poses.size(), 2u) << r.run.output;
  // The size of the speed, so that rolling backwards counts as moving too.
  EXPECT_LT(std::fabs(r.poses[0][4]), 0.5) << "off the gas the car came to rest by itself";
  // The bay's middle is at z 29.45, so the car has to stop between about 2.5 and 11.5 m short of
  // it.
  EXPECT_GT(r.poses[0][2], 18.0) << "near the bay";
  EXPECT_LT(r.poses[0][2], 27.0) << "short of it, not in the kerb";
  EXPECT_LT(distance2d(r.poses[1], 1.25, 29.45), 0.8) << "crept into the bay";
}

// Journeys whose scripts check every step themselves.
TEST(DrivingJourneys, ReloadsOfTheDrivingSceneAndTheHandlersOfferedToSceneBindings) {
  const std::pair<const char*, const char*> scripts[] = {
      {"reload_driving_scene.txt", "wait-scene after the driving scene reloads itself waits for the new copy"},
      {"scene_binding_handlers.txt", "the handlers offered to scene bindings fail, complete and restart the level"},
  };
  for (const auto& [script, what] : scripts) {
    // A new folder for each script, so progress saved by the first cannot change the second.
    testing_support::TempDir data;
    const Journey r = play(script, data);
    EXPECT_EQ(r.run.exitCode, 0) << what << ":\n" << r.run.output;
  }
}

TEST(DrivingJourneys, ShowMeAfterALossDemonstratesTheLevelPaysNothingAndGivesItBack) {
  testing_support::TempDir data;
  const Journey r = play("show_me_after_a_loss.txt", data);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  ASSERT_EQ(r.poses.size(), 3u) << r.run.output;
  EXPECT_LT(distance2d(r.poses[0], 1.25, -10.0), 0.1) << "the demonstration starts once the ad is gone";
  // Standing still at the start shows that the pose was taken before the demonstration drove off.
  EXPECT_LT(std::fabs(r.poses[0][4]), 0.05);
  EXPECT_LT(distance2d(r.poses[1], 1.25, -10.0), 0.1) << "given back at the start";
  // Speed is signed, so this also asks for forward movement.
  EXPECT_GT(r.poses[2][4], 5.0) << "and the pedals are the player's";
  // Not a Start, Complete or Fail of its own: the events are those of the lost play and the play after.
  const std::vector<std::string> expected{"Start MainMenu", "Start GamePlay", "Fail Level00", "Start GamePlay"};
  // The whole list is compared, so an extra event from the demonstration, or one out of order,
  // fails the test.
  EXPECT_EQ(progression(data), expected);
}

// The car has to be back at the start for the first pose and driving forwards for the second.
TEST(DrivingJourneys, ATapOrTheBackKeyDuringADemonstrationHandsTheLevelBackAndACrashInItCostsNoLife) {
  testing_support::TempDir data;
  const Journey r = play("show_me_tap_takes_over.txt", data);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  ASSERT_EQ(r.poses.size(), 2u) << r.run.output;
  EXPECT_LT(distance2d(r.poses[0], 1.25, -10.0), 0.1);
  EXPECT_GT(r.poses[1][4], 5.0);
  // Three starts and no Fail: the crash during the demonstration must leave no event behind.
  const std::vector<std::string> expected{"Start GamePlay", "Start GamePlay", "Start GamePlay"};
  EXPECT_EQ(progression(data), expected);
}
