// The driving script actions run by the headless runner: holding controls through the UI as a
// finger would, turning the wheel, reading and setting a car's pose, and their refusals.
#include "DrivingWorld.hpp"

#include <sstream>

#include "engine/app/ScriptRunner.hpp"
#include "DrivingScriptActions.hpp"
#include "vehicle/SteeringWheelControl.hpp"

using namespace vehicle_test;

namespace {

// The fields stand in the order in which a pose line prints them after the word "pose".
struct Pose {
  std::string path;
  float x, y, z, yaw, speed;
};

class Scripted {
 public:
  explicit Scripted(const WorldOptions& o = {}) : world(o), script(*world.runtime, 1.0f / 60.0f) {
    vehicle::addDrivingScriptActions(script);
  }
  // Runs the lines to the end; the state it ended in, and every pose line printed.
  engine::ScriptRunner::State run(const std::string& lines) {
    // The script goes through a real file, so loading is tested along with running.
    world.content.write("drive.txt", lines);
    std::string error;
    EXPECT_TRUE(script.load(world.content.file("drive.txt"), error)) << error;
    // Standard output is captured for the whole run, so anything printed besides pose lines ends
    // up as a failure below.
    testing::internal::CaptureStdout();
    auto state = engine::ScriptRunner::State::Running;
    // The cap ends a script that would never finish: 2000 frames of 1/60 s are about 33 seconds.
    // Such a run returns Running, which neither test accepts.
    for (int frame = 0; frame < 2000 && state == engine::ScriptRunner::State::Running; ++frame) {
      state = script.beforeFrame();
      // The world advances only while the script still runs, so no frame follows the last action
      // and the state is left as that action made it.
      if (state == engine::ScriptRunner::State::Running) world.frames(1);
    }
    std::istringstream out(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(out, line);) {
      std::istringstream words(line);
      std::string word;
      Pose p;
      // eof() holds only when reading the speed ran into the end of the line, so trailing text is
      // rejected, as is a path with a space in it.
      if (words >> word >> p.path >> p.x >> p.y >> p.z >> p.yaw >> p.speed && word == "pose" && words.eof()) {
        poses.push_back(p);
      } else {
        ADD_FAILURE() << "not a pose line: '" << line << "'";
      }
    }
    return state;
  }
  // Declared ahead of the script, which is constructed from the world's runtime and must be
  // destroyed before it.
  DrivingWorld world;
  engine::ScriptRunner script;
  std::vector<Pose> poses;
};

}  // namespace

// Three poses are taken: after two seconds of gas, one frame after the teleport, and after a turn
// under gas. The first shows that yaw 0 drives towards +z, the second that a teleport also takes
// the speed away.
TEST(ScriptActions, HoldPoseTeleportAndSteerDriveTheCarAsAPlayerWould) {
  Scripted s;
  const auto state = s.run(
      "wait 0.5\n"
      "hold Gas 2\n"
      "pose PlayerCar\n"
      "teleport PlayerCar 10 0 20 90\n"
      "frames 1\n"
      "pose PlayerCar\n"
      "steer -120\n"
      "press Gas\n"
      "wait 1.5\n"
      "release Gas\n"
      "release Steering Wheel\n"
      "pose PlayerCar\n");
  ASSERT_EQ(state, engine::ScriptRunner::State::Finished) << s.script.failure();
  ASSERT_EQ(s.poses.size(), 3u);
  EXPECT_EQ(s.poses[0].path, "PlayerCar");
  EXPECT_GT(s.poses[0].z, 4.0f) << "two seconds of gas went forward";
  EXPECT_GT(s.poses[0].speed, 15.0f);
  EXPECT_NEAR(s.poses[0].yaw, 0.0f, 0.5f);
  EXPECT_NEAR(s.poses[1].x, 10.0f, 0.02f);
  EXPECT_NEAR(s.poses[1].z, 20.0f, 0.02f);
  EXPECT_NEAR(s.poses[1].yaw, 90.0f, 0.1f);
  EXPECT_NEAR(s.poses[1].speed, 0.0f, 0.5f);
  EXPECT_GT(s.poses[2].yaw, 100.0f) << "the wheel held left turned it further round towards +x";
  EXPECT_FALSE(s.world.ui->isHeld(s.world.object("Gas")));
  EXPECT_FALSE(s.world.object("Steering Wheel").requireComponent<vehicle::SteeringWheelControl>().held());
}

TEST(ScriptActions, RefuseWhatAPlayerCouldNotDoAndSayWhy) {
  struct Case {
    WorldOptions options;
    const char* lines;
    const char* says;
  };
  // With the steering wheel switched off in the options, the steer action meets a hidden control.
  WorldOptions buttons;
  buttons.steeringWheel = false;
  // Each expected text is only part of the failure message, so the message may say more around it.
  const Case cases[] = {
      {{}, "press Horn\n", "no object named 'Horn'"},
      {{}, "press Gas\npress Gas\n", "'Gas' is already held"},
      {{}, "release Brake\n", "'Brake' is not held"},
      {{}, "press Gear_D\n", "does not take a finger"},
      {{}, "hold Gas soon\n", "expected: hold CONTROL SECONDS"},
      {{}, "teleport Canvas 0 0 0 0\n", "is not a car"},
      {{}, "teleport PlayerCar 0 0 zero 0\n", "expected: teleport PATH X Y Z YAW"},
      {{}, "pose Nowhere/Car\n", "no control at path 'Nowhere/Car'"},
      {buttons, "steer 30\n", "is hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A new world for each case keeps a control held by one script from affecting the next.
    Scripted s(c.options);
    EXPECT_EQ(s.run(c.lines), engine::ScriptRunner::State::Failed);
    EXPECT_NE(s.script.failure().find(c.says), std::string::npos) << s.script.failure();
  }
}
