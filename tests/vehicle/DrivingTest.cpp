// The car as a player drives it with the on-screen controls and the keyboard: going, turning,
// braking, reversing, the control switch, speed-sensitive steering, respawn and freezing.
#include "DrivingWorld.hpp"

#include "engine/dynamics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "vehicle/SteeringWheelControl.hpp"

using namespace vehicle_test;
using vehicle::CarController;

namespace {

// The pose that distance and heading are measured from. It is taken after settling, so the drop
// onto the springs does not count as movement.
struct Start {
  glm::vec3 at;
  glm::quat facing;
};

// Lets the car settle on its springs and notes where it stands.
Start settle(DrivingWorld& w) {
  w.seconds(0.5);
  return {w.carObject().position(), w.carObject().rotation()};
}

// Turns the starting rotation into a heading with atan2(x, z): facing +z is 0 degrees and facing
// +x is 90. A turn to the car's left therefore comes out positive.
float headingChange(DrivingWorld& w, const Start& s) {
  return vehicle::rig::angleBetween(vehicle::rig::heading(w.carObject()),
                                    glm::degrees(std::atan2((s.facing * glm::vec3(0, 0, 1)).x, (s.facing * glm::vec3(0, 0, 1)).z)));
}

}  // namespace

TEST(Driving, HoldingGasThreeSecondsDrivesASmallCarForwardAPlausibleWay) {
  DrivingWorld w;
  const Start s = settle(w);
  w.hold("Gas", 3.0);
  // The result's x is the distance forward and its y the distance to the left, both relative to
  // the starting pose.
  const glm::vec2 moved = w.travelled(s.at, s.facing);
  EXPECT_GT(moved.x, 8.0f) << "a small car covers 10-20 m in its first three seconds";
  EXPECT_LT(moved.x, 25.0f);
  EXPECT_LT(std::fabs(moved.y), 0.1f) << "straight ahead";
  EXPECT_GT(w.car().speed(), 25.0f);
  EXPECT_LT(w.car().speed(), 50.0f);
  EXPECT_NEAR(w.carObject().position().y, 0.0f, 0.05f) << "the object's origin stays on the ground";
}

TEST(Driving, GasWithLeftTurnsTheCarLeftWhicheverWayLeftIsAsked) {
  struct Case {
    const char* how;
    bool wheelMode;
    std::function<void(DrivingWorld&)> steerLeft;
  };
  // The arrows are hidden in wheel mode and press() fails on a control that cannot take the
  // finger, so the button case switches the wheel off.
  const Case cases[] = {
      {"the left button", false, [](DrivingWorld& w) { w.press("Left"); }},
      {"the on-screen wheel", true,
       [](DrivingWorld& w) {
         // Negative wheel angles steer left.
         w.object("Steering Wheel").requireComponent<vehicle::SteeringWheelControl>().holdAt(-150.0f);
       }},
      {"the A key", true, [](DrivingWorld&) { engine::Input::current().setKey(SDL_SCANCODE_A, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    WorldOptions o;
    o.steeringWheel = c.wheelMode;
    DrivingWorld w(o);
    const Start s = settle(w);
    // The steering goes on before the gas and is not let go, so the car turns for the whole three
    // seconds.
    c.steerLeft(w);
    w.hold("Gas", 3.0);
    const glm::vec2 moved = w.travelled(s.at, s.facing);
    EXPECT_GT(headingChange(w, s), 30.0f) << "turned towards +x, the car's left";
    EXPECT_GT(moved.y, 2.0f) << "and went that way";
  }
}

TEST(Driving, TheBrakeStopsTheCarAndHoldsItStill) {
  DrivingWorld w;
  settle(w);
  w.hold("Gas", 3.0);
  // Without real speed to lose, the checks on the brake would pass for nothing.
  ASSERT_GT(w.car().speed(), 25.0f);
  w.press("Brake");
  w.seconds(3.0);
  EXPECT_TRUE(w.car().held());
  // The brake is still pressed during the next two seconds, in which the car may creep by less
  // than 5 mm.
  const glm::vec3 stopped = w.carObject().position();
  w.seconds(2.0);
  EXPECT_LT(glm::length(w.carObject().position() - stopped), 0.005f);
  EXPECT_LT(std::fabs(w.car().speed()), 0.05f);
}

TEST(Driving, OnlyReverseGearDrivesBackwards) {
  DrivingWorld w;
  const Start s = settle(w);
  w.hold("Brake", 2.0);
  EXPECT_LT(glm::length(w.carObject().position() - s.at), 0.01f) << "braking at a standstill does not reverse";

  w.press("GearButton");
  w.release("GearButton");
  // No frame has run since the press, so the target has changed while the gear itself has yet to
  // follow. The light is already on, so it goes by the target.
  EXPECT_EQ(w.car().targetGear(), -1);
  EXPECT_TRUE(w.car().changingGear()) << "the gear goes in after a short pause";
  EXPECT_TRUE(w.carObject().findChild("Rlight")->child(0).activeSelf()) << "the reverse light is lit";
  w.hold("Gas", 2.0);
  EXPECT_EQ(w.car().gear(), -1);
  const glm::vec2 moved = w.travelled(s.at, s.facing);
  EXPECT_LT(moved.x, -3.0f);
  EXPECT_LT(w.car().speed(), -5.0f);
  // The half km/h allows for a slight overshoot of the speed cap.
  EXPECT_GE(w.car().speed(), -w.car().maxReverseSpeed - 0.5f);

  w.press("GearButton");
  w.release("GearButton");
  // The car is still rolling backwards when drive is chosen. It is stopped first, so the distance
  // measured from `back` is forward travel alone.
  w.press("Brake");
  w.seconds(2.0);
  w.release("Brake");
  EXPECT_FALSE(w.carObject().findChild("Rlight")->child(0).activeSelf());
  const glm::vec3 back = w.carObject().position();
  w.hold("Gas", 2.0);
  EXPECT_GT(w.travelled(back, s.facing).x, 3.0f) << "drive again";
}

TEST(Driving, WithTheControlSwitchOffInputsDoNothing) {
  WorldOptions o;
  o.steeringWheel = false;  // the arrows show in buttons mode
  DrivingWorld w(o);
  const Start s = settle(w);
  // Switched off before any input arrives, so the key, the arrow and the pedal all have to be
  // ignored.
  w.car().canControl = false;
  engine::Input::current().setKey(SDL_SCANCODE_UP, true);
  w.press("Left");
  w.hold("Gas", 2.0);
  EXPECT_LT(glm::length(w.carObject().position() - s.at), 0.02f);
  EXPECT_EQ(w.car().input().throttle, 0.0f);
  EXPECT_EQ(w.car().steeringAngle(), 0.0f);
  // The up key and the left arrow are still down at this point, and the gas is pressed afresh.
  w.car().canControl = true;
  w.hold("Gas", 1.0);
  EXPECT_GT(w.travelled(s.at, s.facing).x, 1.0f) << "back on, the held controls drive";
}

TEST(Driving, TheKeyboardsBackKeyReversesFromAStandstillAndItsForwardKeyDrivesAgain) {
  DrivingWorld w;
  settle(w);
  // The input state is shared by the whole process, so keys set here reach the car without going
  // through the world object.
  auto& keys = engine::Input::current();
  keys.setKey(SDL_SCANCODE_UP, true);
  w.seconds(1.5);
  keys.setKey(SDL_SCANCODE_UP, false);
  EXPECT_GT(w.car().speed(), 5.0f);
  keys.setKey(SDL_SCANCODE_S, true);
  w.seconds(0.3);
  // The check is for 1 or more because the gearbox may have shifted up on the way.
  EXPECT_GE(w.car().targetGear(), 1) << "moving, the back key brakes";
  EXPECT_GT(w.car().input().brake, 0.0f);
  // Three seconds have to cover the rest of the braking, the change of gear and the run up to
  // speed in reverse.
  w.seconds(3.0);
  EXPECT_EQ(w.car().targetGear(), -1) << "stopped, it engages reverse";
  EXPECT_LT(w.car().speed(), -3.0f) << "and held on, drives backwards";
  keys.setKey(SDL_SCANCODE_S, false);
  keys.setKey(SDL_SCANCODE_W, true);
  w.seconds(0.3);
  EXPECT_EQ(w.car().targetGear(), -1) << "rolling back, the forward key brakes";
  w.seconds(3.0);
  EXPECT_GE(w.car().targetGear(), 1) << "stopped, it engages drive";
  EXPECT_GT(w.car().speed(), 3.0f);
  keys.setKey(SDL_SCANCODE_W, false);
}

TEST(Driving, TheSteeringAngleNarrowsWithSpeed) {
  struct Case {
    float threshold;  // km/h: the high-speed steering threshold
    float atSpeed;    // expected lock at about 45 km/h, degrees
  };
  // At 45 km/h the first car is past its threshold and has the narrow lock of 13 degrees. The
  // second is 45 / 120 of the way from 40 to 13, which gives 40 - 27 * 0.375 = 29.9.
  const Case cases[] = {{20.0f, 13.0f}, {120.0f, 40.0f - (40.0f - 13.0f) * 45.0f / 120.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    WorldOptions o;
    o.steeringWheel = false;
    DrivingWorld w(o);
    w.car().highSpeedSteerAngleAtSpeed = c.threshold;
    settle(w);
    w.press("Right");
    w.seconds(0.5);
    EXPECT_NEAR(w.car().steeringAngle(), w.car().maxSteerAngle, 0.01f) << "full lock at rest";
    w.release("Right");
    // The wheels come back to the middle before the car speeds up, so the run to 45 km/h is
    // straight.
    w.seconds(0.5);
    w.press("Gas");
    while (w.car().speed() < 45.0f) w.frames(1);
    w.press("Right");
    // The gas stays on, so the speed keeps rising past 45 km/h. The angle must match the current
    // limit closely, while the margin around the computed value is wider.
    w.seconds(0.4);
    EXPECT_NEAR(w.car().steeringAngle(), w.car().steerLimit(), 0.01f);
    EXPECT_NEAR(w.car().steeringAngle(), c.atSpeed, 1.5f);
    EXPECT_LT(w.car().steeringAngle(), w.car().maxSteerAngle - 5.0f);
  }
}

TEST(Driving, ATriggerUnderTheWheelsLeavesTheCarDrivingNormally) {
  // Builds a whole world for each call, so the two distances differ through the added object
  // alone.
  auto drive = [](const std::string& extra) {
    WorldOptions o;
    o.extra = extra;
    DrivingWorld w(o);
    const Start s = settle(w);
    w.hold("Gas", 3.0);
    return w.travelled(s.at, s.facing).x;
  };
  const float plain = drive("");
  // The zone reaches from z = -15 to 45 and from the ground to 10 cm above it. The car starts
  // inside and stays inside for all three seconds; wheels that took it for ground would ride up on
  // it.
  const float overTrigger = drive(
      R"({"name": "Zone", "position": [0, 0.05, 15], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [20, 0.1, 60]}]},)");
  EXPECT_NEAR(overTrigger, plain, plain * 0.01f);
}

TEST(Driving, BrakedInABayTheCarSitsStillWhileItsSensorCoversTheMarkers) {
  // A bay 8 m ahead: four corner markers, as the levels lay them out.
  std::string bay = R"({"name": "Bay", "position": [0, 0, 8], "children": [)";
  // The offsets are kept as text because they are pasted straight into the scene's JSON.
  const char* corners[][2] = {{"0.7", "1.8"}, {"-0.7", "1.8"}, {"0.7", "-1.8"}, {"-0.7", "-1.8"}};
  for (int i = 0; i < 4; ++i) {
    // The tags count from 1 and the names from 0, so marker M0 carries the tag P1.
    bay += std::string(i ? "," : "") + R"({"name": "M)" + std::to_string(i) + R"(", "tag": "P)" + std::to_string(i + 1) +
           R"(", "position": [)" + corners[i][0] + ", 0.15, " + corners[i][1] +
           R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.3]}]})";
  }
  // The scene text puts the HUD right after this, so the closing comma is needed.
  bay += "]},";
  WorldOptions o;
  o.extra = bay;
  DrivingWorld w(o);
  settle(w);
  // Driven in and braked: it stops and stays stopped, without creeping or shaking.
  w.press("Gas");
  while (w.carObject().position().z < 6.0f) w.frames(1);
  // The gas is let go 2 m before the middle of the bay, so where the car stops depends on its
  // braking.
  w.release("Gas");
  w.press("Brake");
  w.seconds(3.0);
  ASSERT_TRUE(w.car().held());
  const glm::vec3 stopped = w.carObject().position();
  w.seconds(3.0);
  EXPECT_LT(glm::length(w.carObject().position() - stopped), 0.005f);

  // Squared up in the bay, the sensor riding on the car stays inside all four markers.
  w.car().Respawn({0.0f, 0.0f, 8.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The brake is still held, so the car settles in place and the sensor has time to report the
  // overlaps.
  w.seconds(1.0);
  auto* sensor = w.carObject().findChild("parking")->getComponent<engine::BoxCollider>();
  for (int i = 0; i < 4; ++i) {
    const auto marker = w.object("M" + std::to_string(i)).requireComponent<engine::BoxCollider>().body();
    bool inside = false;
    for (const auto& e : w.physics->world().events()) {
      // A stay event counts, with the sensor on one side and this marker on the other. Entering or
      // leaving does not, since neither shows a lasting overlap.
      inside = inside || (e.kind == engine::physics::ContactKind::TriggerStay && e.self == sensor->body() && e.other == marker);
    }
    EXPECT_TRUE(inside) << "marker " << i;
  }
}

TEST(Driving, RespawnPutsTheCarDownAtRestWhereItIsSent) {
  WorldOptions o;
  o.steeringWheel = false;
  DrivingWorld w(o);
  settle(w);
  w.press("Left");
  w.hold("Gas", 2.5);
  w.release("Left");
  auto& world = w.physics->world();
  // The car must be moving fast, or the zero velocities after the respawn would prove nothing.
  ASSERT_GT(glm::length(*world.linearVelocity(w.car().body())), 5.0f);
  const glm::vec3 spot(20, 0, -30);
  const glm::quat turned = glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0));
  w.car().Respawn(spot, turned);
  // Read before another frame runs, so Respawn itself has to clear both velocities, and to exactly
  // zero.
  EXPECT_EQ(*world.linearVelocity(w.car().body()), glm::vec3(0.0f));
  EXPECT_EQ(*world.angularVelocity(w.car().body()), glm::vec3(0.0f));
  EXPECT_LT(glm::length(w.carObject().position() - spot), 1e-4f) << "the object is there at once";
  w.press("Brake");
  w.seconds(1.0);
  EXPECT_LT(glm::length(w.carObject().position() - spot), 0.03f);
  EXPECT_NEAR(vehicle::rig::heading(w.carObject()), 120.0f, 0.5f);
  // All four wheels on the ground show that the car was put down at a fitting height and level.
  EXPECT_EQ(*world.wheelsInContact(w.car().vehicleId()), 4);
}

TEST(Driving, AFrozenCarStaysPutUntilUnfrozen) {
  DrivingWorld w;
  const Start s = settle(w);
  w.car().setFrozen(true);
  EXPECT_TRUE(w.car().frozen());
  w.hold("Gas", 1.0);
  EXPECT_LT(glm::length(w.carObject().position() - s.at), 1e-3f);
  // Moving a frozen car is allowed. The final check asks for 5.5 m from the first position: 5 m
  // from this move and at least half a metre driven afterwards.
  w.car().Respawn(s.at + glm::vec3(0, 0, 5), s.facing);
  w.car().setFrozen(false);
  w.hold("Gas", 1.0);
  EXPECT_GT(w.travelled(s.at, s.facing).x, 5.5f) << "it drives on from where it was put";
}

TEST(Driving, TheSameInputsGiveTheSamePoseBitForBit) {
  // Each run has its own world, so anything carried over from the first would show up as a
  // difference in the second.
  auto run = [] {
    WorldOptions o;
    o.steeringWheel = false;
    DrivingWorld w(o);
    settle(w);
    w.press("Gas");
    w.seconds(1.5);
    w.press("Left");
    w.seconds(1.0);
    w.release("Left");
    w.release("Gas");
    w.hold("Brake", 0.7);
    return std::make_pair(w.carObject().position(), w.carObject().rotation());
  };
  const auto a = run();
  const auto b = run();
  // Comparing bytes is stricter than ==, which would accept 0.0 against -0.0.
  EXPECT_EQ(std::memcmp(&a.first, &b.first, sizeof a.first), 0);
  EXPECT_EQ(std::memcmp(&a.second, &b.second, sizeof a.second), 0);
}
