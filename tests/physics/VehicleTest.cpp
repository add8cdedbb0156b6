// The raycast car with its default tuning: wheels over triggers, no roll-over at full lock,
// parking on a slope, standstill without jitter, plausible acceleration and reverse, steering
// and wheel poses, respawn and freezing. Depends on the physics world, the log and GoogleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestKit.hpp"
#include "engine/core/Log.hpp"

namespace engine::physics {
namespace {

using namespace testkit;

// Drives a raycast car through a simulated world and checks where it ends up, how it stands and
// what it reports. Drive bundles one world, one floor and one car; run() sets the input once and
// then steps, and the small accessors read the result back. An input stays in force until the next
// one replaces it, so tests that call world.step() themselves still drive with the last input
// given. Driving tests first run some steps with empty input, so that the car has settled on its
// springs before anything is measured. The last test needs no driving and uses a bare world.
constexpr float kEngine = 2500.0f;  // newtons on each front wheel
constexpr float kBrake = 3000.0f;   // newtons on each wheel
const glm::vec3 kUp(0, 1, 0);

// The cosine of the car's tilt away from vertical: 1 is upright, 0 lies on its side, negative is
// on its roof. A limit of 0.95 allows about 18 degrees.
float upness(const Pose& p) { return (p.rotation * kUp).y; }
// A left turn by t moves the forward axis from (0, 0, -1) to (-sin t, 0, -cos t), so negating both
// gives atan2(sin t, cos t) = t. A quarter turn left gives (-1, 0, 0) and so pi/2. The result
// wraps at pi.
float yaw(const Pose& p) {
  const glm::vec3 f = p.rotation * glm::vec3(0, 0, -1);
  return std::atan2(-f.x, -f.z);  // positive = turned left
}

struct Drive {
  PhysicsWorld world;
  VehicleId car;
  BodyId chassis;

  // The floor and the car share the tilt. The product applies heading first and tilt second, so
  // the car turns about its own up axis and lies flat against the slope whichever way it faces.
  explicit Drive(glm::quat tilt = glm::quat(1, 0, 0, 0), float heading = 0.0f) {
    addFloor(world, 0.0f, 1, tilt);
    VehicleDesc d = VehicleDesc::smallRoadCar();
    d.userId = 50;
    d.rotation = tilt * glm::angleAxis(heading, kUp);
    // Tilting the offset as well keeps the start height measured square to the slope rather than
    // straight up.
    d.position = tilt * glm::vec3(0, 0.55f, 0);
    car = world.createVehicle(d);
    chassis = world.vehicleBody(car);
  }
  // With zero steps this would only change the input.
  void run(int steps, VehicleInput input) {
    world.setVehicleInput(car, input);
    for (int i = 0; i < steps; ++i) world.step();
  }
  // These accessors dereference the world's answer unchecked, so they hold only while the car
  // exists.
  Pose pose() const { return *world.pose(chassis); }
  float speed() const { return *world.speedKmh(car); }
  int contacts() const { return *world.wheelsInContact(car); }
};

TEST(Vehicle, FlatTriggerUnderTheWheelsLeavesAllFourInContact) {
  Drive plain;
  Drive overTrigger;
  overTrigger.world.createBody(staticBox({0, 0.05f, 0}, {5, 0.05f, 5}, 9, true));
  plain.run(100, {});
  overTrigger.run(100, {});
  EXPECT_EQ(overTrigger.contacts(), 4);
  // Wheels resting on top of the trigger would also report four contacts, so the height is
  // compared with a car that has no trigger under it.
  EXPECT_NEAR(overTrigger.pose().position.y, plain.pose().position.y, 1e-4f) << "the car rides on the road";
}

TEST(Vehicle, FullLockOnFlatGroundDoesNotRollOver) {
  for (const float kmh : {60.0f, 70.0f, 80.0f}) {
    SCOPED_TRACE(std::to_string(kmh) + " km/h");
    Drive d;
    d.run(50, {});
    // Forward is -z and the world works in metres per second: 60 km/h becomes 16.7.
    d.world.setLinearVelocity(d.chassis, {0, 0, -kmh / 3.6f});
    d.world.setVehicleInput(d.car, {kEngine, 0, VehicleDesc::smallRoadCar().maxSteering});
    float leastUp = 1.0f;
    int leastContacts = 4;
    float turned = 0.0f;
    for (int i = 0; i < 250; ++i) {
      d.world.step();
      // Summing yaw rate times step length counts the whole turn, which yaw() could not do past
      // half a circle. The 3 radians asked for below are about 172 degrees.
      turned += d.world.angularVelocity(d.chassis)->y * kStepSeconds;
      leastUp = std::min(leastUp, upness(d.pose()));
      // The worst moment of the run is kept, not the last one; a single wheel may lift briefly.
      leastContacts = std::min(leastContacts, d.contacts());
    }
    EXPECT_GT(leastUp, 0.95f);
    EXPECT_GE(leastContacts, 3);
    EXPECT_GT(turned, 3.0f) << "it did turn left, hard";
  }
}

TEST(Vehicle, ParkedOnATenDegreeSlopeStaysPut) {
  // A positive turn about x raises the -z side, so heading 0 looks uphill and pi looks downhill.
  const glm::quat slope = glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0));
  struct Case {
    const char* name;
    float heading;
    float brake;
  };
  // Across the slope no brake is needed, because the wheels would have to slide sideways to move,
  // not roll.
  const Case cases[] = {
      {"facing uphill, braked", 0.0f, kBrake},
      {"facing downhill, braked", glm::pi<float>(), kBrake},
      {"across the slope, braked", glm::half_pi<float>(), kBrake},
      {"diagonal, braked", glm::quarter_pi<float>(), kBrake},
      {"across the slope, no brake", glm::half_pi<float>(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drive d(slope, c.heading);
    d.run(100, {0, c.brake, 0});
    // The first 100 steps may shift the car while it settles; only drift after that counts against
    // the 2 cm.
    const glm::vec3 parked = d.pose().position;
    d.run(500, {0, c.brake, 0});
    EXPECT_LT(glm::length(d.pose().position - parked), 0.02f);
    EXPECT_EQ(d.contacts(), 4);
  }
  // The counter-check: on the same slope, pointing downhill and unbraked, the car must move, or
  // the cases above would prove nothing about the brake.
  Drive rolling(slope, glm::pi<float>());
  rolling.run(100, {});
  const glm::vec3 start = rolling.pose().position;
  rolling.run(150, {});
  EXPECT_GT(glm::length(rolling.pose().position - start), 5.0f) << "without the brake it rolls away";
}

TEST(Vehicle, BrakingToAStandstillSitsStillWithoutJitter) {
  Drive d;
  d.run(150, {kEngine, 0, 0});
  ASSERT_GT(d.speed(), 30.0f);
  d.world.setVehicleInput(d.car, {0, kBrake, 0});
  // The count caps the wait, so a car that never comes to be held fails the assertion below
  // instead of looping forever.
  int steps = 0;
  while (!*d.world.isHeld(d.car) && steps++ < 500) d.world.step();
  ASSERT_TRUE(*d.world.isHeld(d.car));
  d.run(50, {0, kBrake, 0});
  const Pose still = d.pose();
  for (int i = 0; i < 100; ++i) {
    d.world.step();
    EXPECT_LT(glm::length(d.pose().position - still.position), 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so this allows about 0.003 radians.
    EXPECT_GT(std::abs(glm::dot(d.pose().rotation, still.rotation)), 1.0f - 1e-6f);
    EXPECT_LT(std::abs(d.speed()), 0.05f);
  }
}

TEST(Vehicle, FullThrottleReachesPlausibleSpeedsForwardAndInReverse) {
  Drive forward;
  forward.run(25, {});
  forward.run(175, {kEngine, 0, 0});  // 3.5 s
  EXPECT_GT(forward.speed(), 40.0f);
  EXPECT_LT(forward.speed(), 60.0f);
  EXPECT_LT(forward.pose().position.z, -15.0f) << "forward is -z";

  Drive reverse;
  reverse.run(25, {});
  reverse.run(100, {-kEngine, 0, 0});
  // Speed is signed: driving backwards reads below zero.
  EXPECT_LT(reverse.speed(), -10.0f);
  EXPECT_GT(reverse.pose().position.z, 3.0f);
}

TEST(Vehicle, SteeringTurnsLeftAndTheWheelPosesSteerAndRoll) {
  Drive d;
  d.run(25, {});
  constexpr float steer = 0.3f;
  d.run(50, {1500.0f, 0, steer});
  EXPECT_GT(yaw(d.pose()), 0.1f);
  EXPECT_LT(d.pose().position.x, -0.2f);

  const VehicleDesc desc = VehicleDesc::smallRoadCar();
  // Body and wheels are both read at blend 1, so they belong to the same moment and can be
  // compared.
  const Pose body = *d.world.interpolatedPose(d.chassis, 1.0f);
  for (int w = 0; w < 4; ++w) {
    SCOPED_TRACE("wheel " + std::to_string(w));
    const Pose wheel = *d.world.wheelPose(d.car, w, 1.0f);
    // Steering shows as the wheel's axle turned about the car's up axis.
    const glm::vec3 axle = glm::inverse(body.rotation) * (wheel.rotation * glm::vec3(1, 0, 0));
    // Steering by s turns the axle (1, 0, 0) into (cos s, 0, -sin s), which gives back s. Rolling
    // turns the wheel about this same axle and so leaves the angle alone.
    const float turned = std::atan2(-axle.z, axle.x);
    EXPECT_NEAR(turned, desc.wheels[static_cast<std::size_t>(w)].steered ? steer : 0.0f, 1e-3f);
    // The wheel stands on the road under its connection point.
    const glm::vec3 local = glm::inverse(body.rotation) * (wheel.position - body.position);
    EXPECT_NEAR(local.x, desc.wheels[static_cast<std::size_t>(w)].connection.x, 1e-3f);
    EXPECT_NEAR(local.z, desc.wheels[static_cast<std::size_t>(w)].connection.z, 1e-3f);
    // The road is at height 0, so a wheel's centre stands one radius above it; the 3 cm cover a
    // leaning body.
    EXPECT_NEAR(wheel.position.y, desc.wheels[static_cast<std::size_t>(w)].radius, 0.03f);
  }
  // Rolling: the rear wheel turns about its axle from one step to the next, and the blend
  // lies between.
  const Pose a = *d.world.wheelPose(d.car, 3, 0.0f);
  const Pose b = *d.world.wheelPose(d.car, 3, 1.0f);
  const Pose half = *d.world.wheelPose(d.car, 3, 0.5f);
  const float step = glm::angle(glm::inverse(a.rotation) * b.rotation);
  EXPECT_GT(step, 0.05f);
  EXPECT_NEAR(glm::angle(glm::inverse(a.rotation) * half.rotation), step / 2, 1e-3f);
  // The next call fails on purpose. Its message is kept off the output but can still be found by
  // log::contains.
  log::setEcho(false);
  EXPECT_FALSE(d.world.wheelPose(d.car, 4, 0.0f));
  EXPECT_TRUE(log::contains("wheel 4 is outside the car's 4 wheels"));
  log::setEcho(true);
}

TEST(Vehicle, ResetVehicleZeroesMotionAndPutsTheWheelsOnTheGround) {
  Drive d;
  d.run(25, {});
  d.run(100, {kEngine, 0, 0.6f});
  ASSERT_GT(glm::length(*d.world.angularVelocity(d.chassis)), 0.1f);
  const Pose spawn{{10, 0.5f, 10}, glm::angleAxis(1.2f, kUp)};
  ASSERT_TRUE(d.world.resetVehicle(d.car, spawn));
  d.world.setVehicleInput(d.car, {0, kBrake, 0});
  EXPECT_EQ(*d.world.linearVelocity(d.chassis), glm::vec3(0.0f));
  EXPECT_EQ(*d.world.angularVelocity(d.chassis), glm::vec3(0.0f));
  // No step has run since the reset, so resetVehicle itself must have brought the wheel contacts
  // up to date.
  EXPECT_EQ(d.contacts(), 4) << "right after the reset";
  // Had the pose before the reset been kept for blending, 0.5 would show the car halfway between
  // the two places.
  EXPECT_EQ(d.world.interpolatedPose(d.chassis, 0.5f)->position, spawn.position) << "no blend across a respawn";
  d.world.step();
  EXPECT_EQ(d.contacts(), 4);
  EXPECT_LT(std::abs(d.speed()), 1.0f);
  d.run(50, {0, kBrake, 0});
  EXPECT_LT(glm::length(d.pose().position - spawn.position), 0.05f);
  EXPECT_NEAR(yaw(d.pose()), 1.2f, 0.01f);
}

TEST(Vehicle, FreezingTheCarStopsItAndReleasingDrivesOn) {
  Drive d;
  d.run(25, {});
  d.run(100, {kEngine, 0, 0});
  ASSERT_TRUE(d.world.setKinematic(d.chassis, true));
  EXPECT_EQ(d.speed(), 0.0f);
  const Pose frozen = d.pose();
  d.run(50, {kEngine, 0, 0});
  EXPECT_TRUE(sameBits(d.pose(), frozen)) << "a frozen car ignores its inputs";

  ASSERT_TRUE(d.world.setKinematic(d.chassis, false));
  // Releasing must not give back the speed the car had when it was frozen.
  EXPECT_EQ(d.speed(), 0.0f);
  d.run(10, {});
  EXPECT_EQ(d.contacts(), 4);
  d.run(100, {kEngine, 0, 0});
  EXPECT_GT(d.speed(), 20.0f) << "drives again with its mass";
}

TEST(Vehicle, BadDescriptionsAndStaleIds) {
  log::setEcho(false);
  PhysicsWorld world;
  // Each change spoils one thing in a description that is otherwise valid, so the refusal can be
  // pinned to that one message.
  struct Case {
    const char* name;
    void (*change)(VehicleDesc&);
    const char* message;
  };
  const Case cases[] = {
      {"no wheels", [](VehicleDesc& d) { d.wheels.clear(); }, "needs 1 to 8 wheels"},
      {"weak springs", [](VehicleDesc& d) { d.suspension.maxForce = 3000; }, "cannot carry the car"},
      {"flat wheel", [](VehicleDesc& d) { d.wheels[2].radius = 0; }, "wheel 2: radius must be positive"},
      {"massless", [](VehicleDesc& d) { d.mass = 0; }, "mass must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleDesc d = VehicleDesc::smallRoadCar();
    d.userId = 61;
    c.change(d);
    EXPECT_FALSE(world.createVehicle(d));
    EXPECT_NE(log::lines().back().find("createVehicle (userId 61): "), std::string::npos);
    EXPECT_NE(log::lines().back().find(c.message), std::string::npos) << log::lines().back();
  }
  const VehicleId car = world.createVehicle(VehicleDesc::smallRoadCar());
  const BodyId chassis = world.vehicleBody(car);
  EXPECT_FALSE(world.destroyBody(chassis)) << "the chassis goes with its car";
  EXPECT_TRUE(log::contains("destroy the car with destroyVehicle"));
  ASSERT_TRUE(world.destroyVehicle(car));
  EXPECT_FALSE(world.isAlive(chassis));
  // The id is stale from here on: calls with it must report failure, and the step that follows
  // must run without the car.
  EXPECT_FALSE(world.destroyVehicle(car));
  EXPECT_FALSE(world.setVehicleInput(car, {}));
  EXPECT_FALSE(world.wheelPose(car, 0, 0.0f));
  world.step();
  log::setEcho(true);
}

}  // namespace
}  // namespace engine::physics
