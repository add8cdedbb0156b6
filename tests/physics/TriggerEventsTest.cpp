// Trigger overlaps: enter / stay / exit timing, glued sensors on moving bodies, disabled bodies.
// Depends on the physics world and GoogleTest.
#include <gtest/gtest.h>

#include "PhysicsTestKit.hpp"

namespace engine::physics {
namespace {

using namespace testkit;

constexpr std::uint64_t kTrigger = 10;
constexpr std::uint64_t kBall = 20;

// The collision pass of a step runs on the poses the step starts from: a step's events must
// match the geometry before it, step for step.
TEST(TriggerEvents, FallingSphereEntersOnceStaysEveryStepThenExitsOnce) {
  PhysicsWorld world;
  const BodyId trigger = world.createBody(staticBox({0, 3, 0}, {2, 1, 2}, kTrigger, true));
  const BodyId ball = world.createBody(dynamicSphere({0, 6, 0}, 0.25f, kBall));
  int enters = 0, stays = 0, exits = 0, insideSteps = 0;
  for (int i = 0; i < 80; ++i) {
    const float y = world.pose(ball)->position.y;
    const bool inside = y - 0.25f < 4.0f && y + 0.25f > 2.0f;
    world.step();
    const auto& ev = world.events();
    const int enter = count(ev, ContactKind::TriggerEnter, kTrigger, kBall);
    const int stay = count(ev, ContactKind::TriggerStay, kTrigger, kBall);
    const int exit = count(ev, ContactKind::TriggerExit, kTrigger, kBall);
    SCOPED_TRACE("step " + std::to_string(i) + " y " + std::to_string(y));
    EXPECT_EQ(enter + stay, inside ? 1 : 0);
    EXPECT_EQ(enter, inside && insideSteps == 0 ? 1 : 0);
    EXPECT_EQ(exit, !inside && insideSteps > 0 && exits == 0 ? 1 : 0);
    // Only the trigger reports: the ball is no trigger.
    EXPECT_EQ(count(ev, ContactKind::TriggerEnter, kBall, kTrigger), 0);
    for (const ContactEvent& e : ev) {
      EXPECT_EQ(e.self, trigger);
      EXPECT_EQ(e.other, ball);
    }
    insideSteps += inside;
    enters += enter;
    stays += stay;
    exits += exit;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(stays, insideSteps - 1);
  EXPECT_GT(insideSteps, 10);
  // Triggers push nothing: the ball fell straight through.
  EXPECT_LT(world.pose(ball)->position.y, 0.0f);
}

TEST(TriggerEvents, TwoTriggersReportEachOther) {
  PhysicsWorld world;
  world.createBody(staticBox({0, 0, 0}, {1, 1, 1}, kTrigger, true));
  BodyDesc mover = dynamicSphere({0, 0, 0}, 0.5f, kBall);
  mover.isTrigger = true;
  world.createBody(mover);
  world.step();
  EXPECT_EQ(count(world.events(), ContactKind::TriggerEnter, kTrigger, kBall), 1);
  EXPECT_EQ(count(world.events(), ContactKind::TriggerEnter, kBall, kTrigger), 1);
}

// A sensor glued to a car reports with its own userId: the static volumes and solids it meets,
// never the car it rides on; the chassis reports to the volume as itself.
TEST(TriggerEvents, SensorGluedToDrivingCarReportsWithItsOwnUserId) {
  constexpr std::uint64_t kCar = 30, kSensor = 31, kBay = 40, kPost = 41;
  PhysicsWorld world;
  addFloor(world);
  VehicleDesc car = VehicleDesc::smallRoadCar();
  car.position = {0, 0.52f, 0};
  car.userId = kCar;
  const VehicleId vehicle = world.createVehicle(car);
  const BodyId chassis = world.vehicleBody(vehicle);
  BodyDesc sensor;
  sensor.shape = ShapeDesc::box({1.6f, 0.3f, 0.3f});  // sticks out of both sides of the car
  sensor.isTrigger = true;
  sensor.attachTo = chassis;
  sensor.position = {0, 0.2f, -1.5f};
  sensor.userId = kSensor;
  const BodyId sensorId = world.createBody(sensor);
  ASSERT_TRUE(sensorId);
  world.createBody(staticBox({0, 1, -20}, {3, 1, 3}, kBay, true));
  // A thin post beside the road: the sensor's end sweeps through it, the car misses it.
  world.createBody(staticBox({1.7f, 1, -35}, {0.3f, 1, 0.3f}, kPost));

  world.setVehicleInput(vehicle, {2500.0f, 0.0f, 0.0f});
  int sensorInBay = 0, bayHasSensor = 0, bayHasCar = 0, sensorAtPost = 0;
  for (int i = 0; i < 250; ++i) {
    world.step();
    const auto& ev = world.events();
    sensorInBay += count(ev, ContactKind::TriggerEnter, kSensor, kBay);
    bayHasSensor += count(ev, ContactKind::TriggerEnter, kBay, kSensor);
    bayHasCar += count(ev, ContactKind::TriggerEnter, kBay, kCar);
    sensorAtPost += count(ev, ContactKind::TriggerEnter, kSensor, kPost);
    EXPECT_EQ(count(ev, ContactKind::TriggerEnter, kSensor, kCar), 0);
    EXPECT_FALSE(involves(ev, kCar) && involves(ev, kPost)) << "the car itself never touches the post";
    // The sensor rides exactly where its parent is.
    const Pose c = *world.pose(chassis);
    const Pose s = *world.pose(sensorId);
    EXPECT_LT(glm::length(s.position - (c.position + c.rotation * sensor.position)), 1e-4f);
  }
  EXPECT_LT(world.pose(chassis)->position.z, -40.0f);
  EXPECT_EQ(sensorInBay, 1);
  EXPECT_EQ(bayHasSensor, 1);
  EXPECT_EQ(bayHasCar, 1);
  EXPECT_EQ(sensorAtPost, 1);
}

TEST(TriggerEvents, SensorOfDestroyedParentStaysWhereItWas) {
  PhysicsWorld world;
  const BodyId parent = world.createBody(dynamicSphere({0, 5, 0}, 0.5f, 1));
  BodyDesc sensor = staticBox({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 2, true);
  sensor.attachTo = parent;
  const BodyId sensorId = world.createBody(sensor);
  for (int i = 0; i < 10; ++i) world.step();
  ASSERT_TRUE(world.destroyBody(parent));
  const glm::vec3 left = world.pose(sensorId)->position;
  for (int i = 0; i < 10; ++i) world.step();
  EXPECT_EQ(world.pose(sensorId)->position, left);
  // A new body may reuse the parent's slot; it is no parent of the sensor.
  const BodyId newcomer = world.createBody(dynamicSphere(left, 0.5f, 3));
  world.step();
  EXPECT_EQ(count(world.events(), ContactKind::TriggerEnter, 2, 3), 1);
  EXPECT_NE(newcomer, parent);
}

// A disabled body takes part in nothing; disabling one inside a trigger ends its pair once.
TEST(TriggerEvents, DisabledBodiesGiveNoEvents) {
  struct Case {
    const char* name;
    bool disableTrigger;
    bool disableBall;
  };
  for (const Case& c : {Case{"disabled trigger", true, false}, Case{"disabled ball", false, true}}) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDesc trigger = staticBox({0, 3, 0}, {2, 1, 2}, kTrigger, true);
    trigger.enabled = !c.disableTrigger;
    world.createBody(trigger);
    BodyDesc ball = dynamicSphere({0, 6, 0}, 0.25f, kBall);
    ball.enabled = !c.disableBall;
    const BodyId ballId = world.createBody(ball);
    for (int i = 0; i < 80; ++i) {
      world.step();
      EXPECT_TRUE(world.events().empty());
    }
    if (c.disableBall) {
      EXPECT_EQ(world.pose(ballId)->position.y, 6.0f) << "a disabled body does not move";
    }
  }
}

TEST(TriggerEvents, DisablingABodyInsideATriggerEndsThePairOnce) {
  PhysicsWorld world;
  world.createBody(staticBox({0, 3, 0}, {2, 1, 2}, kTrigger, true));
  BodyDesc ball = dynamicSphere({0, 3, 0}, 0.25f, kBall);
  ball.kinematic = true;
  const BodyId ballId = world.createBody(ball);
  world.step();
  ASSERT_EQ(count(world.events(), ContactKind::TriggerEnter, kTrigger, kBall), 1);
  ASSERT_TRUE(world.setEnabled(ballId, false));
  world.step();
  EXPECT_EQ(count(world.events(), ContactKind::TriggerExit, kTrigger, kBall), 1);
  for (int i = 0; i < 5; ++i) {
    world.step();
    EXPECT_TRUE(world.events().empty());
  }
  ASSERT_TRUE(world.setEnabled(ballId, true));
  world.step();
  EXPECT_EQ(count(world.events(), ContactKind::TriggerEnter, kTrigger, kBall), 1);
}

}  // namespace
}  // namespace engine::physics
