// Bodies: stale ids, checked descriptions, the kinematic round trip, blending between steps,
// raycasts that skip triggers, and determinism. Depends on the physics world, the log and
// GoogleTest.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.hpp"
#include "engine/core/Log.hpp"

namespace engine::physics {
namespace {

using namespace testkit;

// A slot index alone cannot tell a new body from the old one: the second body gets the same index,
// yet the two ids compare unequal. Each call below must refuse such an id instead of reaching the
// body now in the slot.
TEST(Bodies, StaleAndNullIdsAreDetectedNeverFollowed) {
  PhysicsWorld world;
  const BodyId first = world.createBody(dynamicSphere({0, 5, 0}, 0.5f, 7));
  ASSERT_TRUE(world.destroyBody(first));
  const BodyId reused = world.createBody(dynamicSphere({0, 5, 0}, 0.5f, 8));
  EXPECT_EQ(reused.index, first.index) << "the freed slot is reused";
  EXPECT_NE(reused, first);
  // Three ways to be dead: an id whose slot now holds another body, a default id, and index 99 in
  // a world that has filled a single slot.
  for (const BodyId id : {first, BodyId{}, BodyId{99, 1}}) {
    EXPECT_FALSE(world.isAlive(id));
    EXPECT_FALSE(world.destroyBody(id));
    EXPECT_FALSE(world.pose(id));
    EXPECT_FALSE(world.interpolatedPose(id, 0.5f));
    EXPECT_FALSE(world.userId(id));
    EXPECT_FALSE(world.setPose(id, {}));
    EXPECT_FALSE(world.setKinematicTarget(id, {}));
    EXPECT_FALSE(world.linearVelocity(id));
    EXPECT_FALSE(world.setLinearVelocity(id, {1, 0, 0}));
    EXPECT_FALSE(world.applyImpulse(id, {1, 0, 0}));
    EXPECT_FALSE(world.setEnabled(id, false));
    EXPECT_FALSE(world.setKinematic(id, true));
  }
  EXPECT_EQ(world.userId(reused), 8u) << "the stale id did not touch the new body";
  // This world has no vehicles, so a default vehicle id and one with a made-up second value must
  // both be refused.
  EXPECT_FALSE(world.speedKmh(VehicleId{}));
  EXPECT_FALSE(world.vehicleBody(VehicleId{0, 5}));
  EXPECT_FALSE(world.resetVehicle(VehicleId{}, {}));
}

TEST(Bodies, BadDescriptionsFailSoftWithALineNamingTheFault) {
  // Each case logs a refusal on purpose. With echo off the lines still reach log::lines(), which
  // the checks below read; echo is turned on again at the end for the tests that follow.
  log::setEcho(false);
  struct Case {
    const char* name;
    BodyDesc desc;
    const char* message;
  };
  // Starts from a valid dynamic sphere and applies the change to it, so a refusal comes from what
  // the case altered. User id 77 is what the log check looks for.
  auto with = [](auto change) {
    BodyDesc d = dynamicSphere({0, 0, 0}, 0.5f, 77);
    change(d);
    return d;
  };
  PhysicsWorld world;
  // Created and destroyed before the table is built, so that the last case can attach to an id
  // that was once real.
  const BodyId gone = world.createBody(dynamicSphere({0, 0, 0}, 1, 5));
  world.destroyBody(gone);
  // The mesh with a bad index also sets mass 0, because a dynamic mesh is a fault with its own
  // message. The attached solid needs a live parent, so building the table leaves one sphere in
  // the world.
  const Case cases[] = {
      {"flat box", with([](BodyDesc& d) { d.shape = ShapeDesc::box({1, 0, 1}); }), "box half extents must be positive"},
      {"negative mass", with([](BodyDesc& d) { d.mass = -1; }), "mass must be >= 0"},
      {"not-a-number position", with([](BodyDesc& d) { d.position.x = NAN; }), "position is not finite"},
      {"zero quaternion", with([](BodyDesc& d) { d.rotation = glm::quat(0, 0, 0, 0); }), "rotation"},
      {"short capsule", with([](BodyDesc& d) { d.shape = ShapeDesc::capsule(1, 1); }), "at least twice the radius"},
      {"mesh index out of range",
       with([](BodyDesc& d) { d.mass = 0, d.shape = ShapeDesc::triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}); }),
       "index 2 is 3, outside the 3 vertices"},
      {"dynamic mesh", with([](BodyDesc& d) { d.shape = ShapeDesc::triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}); }),
       "cannot be dynamic"},
      {"bad child of a compound",
       with([](BodyDesc& d) { d.shape = ShapeDesc::compound({{ShapeDesc::box({1, 1, 1})}, {ShapeDesc::sphere(-2)}}); }),
       "shape child 1: sphere radius must be positive"},
      {"empty compound", with([](BodyDesc& d) { d.shape = ShapeDesc::compound({}); }), "compound has no children"},
      {"attached solid", with([&](BodyDesc& d) { d.mass = 0, d.attachTo = world.createBody(dynamicSphere({}, 1, 6)); }),
       "only a trigger of mass 0"},
      {"attached to a stale body", with([&](BodyDesc& d) { d.mass = 0, d.isTrigger = true, d.attachTo = gone; }),
       "attachTo names no live body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(world.createBody(c.desc));
    // The last log line has to carry both the caller's user id and the reason, so the refusal must
    // be the latest thing logged.
    EXPECT_NE(log::lines().back().find("createBody (userId 77)"), std::string::npos) << log::lines().back();
    EXPECT_NE(log::lines().back().find(c.message), std::string::npos) << log::lines().back();
  }
  world.step();  // nothing half-made was left behind
  log::setEcho(true);
}

TEST(Bodies, KinematicRoundTripStopsThenResumesWithItsMass) {
  PhysicsWorld world;
  // Reuses the sphere helper for its position, user id and mass of 2, then swaps the shape for a 1
  // m cube. The mass matters for the impulse check near the end.
  const BodyId box = world.createBody([] {
    BodyDesc d = dynamicSphere({0, 20, 0}, 0.5f, 1, 2.0f);
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    return d;
  }());
  // A step is 0.02 s, so 25 steps are half a second of fall and give about -4.9 m/s. The box must
  // be moving clearly before the switch, or the stop would prove nothing.
  for (int i = 0; i < 25; ++i) world.step();
  ASSERT_LT(world.linearVelocity(box)->y, -4.0f);

  ASSERT_TRUE(world.setKinematic(box, true));
  EXPECT_EQ(*world.linearVelocity(box), glm::vec3(0.0f));
  const Pose frozen = *world.pose(box);
  for (int i = 0; i < 25; ++i) world.step();
  EXPECT_TRUE(sameBits(*world.pose(box), frozen)) << "a kinematic body stays where it stopped";
  // It is immovable to the solver too: a heavy ball thrown at it stops dead instead of
  // carrying on as if it had hit a light box.
  const BodyId ball = world.createBody(dynamicSphere(frozen.position - glm::vec3(1.2f, 0, 0), 0.25f, 2, 10.0f));
  // The centres start 1.2 m apart and the surfaces 0.45 m apart (1.2 - 0.5 - 0.25). At 5 m/s the
  // ball covers that in about 5 of the 15 steps, leaving the rest for the impact to settle.
  world.setLinearVelocity(ball, {5, 0, 0});
  for (int i = 0; i < 15; ++i) world.step();
  EXPECT_LT(world.linearVelocity(ball)->x, 0.5f);
  EXPECT_TRUE(sameBits(*world.pose(box), frozen));
  // Removes the ball so that it cannot disturb the box in the checks that follow.
  world.destroyBody(ball);
  log::setEcho(false);
  EXPECT_FALSE(world.applyImpulse(box, {1, 0, 0})) << "kinematic bodies take no pushes";
  log::setEcho(true);

  const Pose moved{frozen.position + glm::vec3(1, 0, 0), frozen.rotation};
  // The target takes effect during the next step, so the pose is compared after step() and not
  // right after this call.
  ASSERT_TRUE(world.setKinematicTarget(box, moved));
  world.step();
  EXPECT_LT(glm::length(world.pose(box)->position - moved.position), 1e-5f);

  ASSERT_TRUE(world.setKinematic(box, false));
  EXPECT_EQ(*world.linearVelocity(box), glm::vec3(0.0f)) << "resumes at rest";
  // Velocity changes by impulse over mass, 2 / 2 = 1 m/s, which shows that the mass of 2 outlived
  // the time spent as kinematic.
  world.applyImpulse(box, {2, 0, 0});
  EXPECT_NEAR(world.linearVelocity(box)->x, 1.0f, 1e-5f) << "impulse 2 on mass 2";
  for (int i = 0; i < 25; ++i) world.step();
  EXPECT_NEAR(world.linearVelocity(box)->y, -9.81f * 0.5f, 0.05f) << "falls under gravity again";
}

TEST(Bodies, InterpolatedPoseBlendsTheLastTwoStepsAndNeverBlendsATeleport) {
  PhysicsWorld world;
  const BodyId ball = world.createBody(dynamicSphere({0, 10, 0}, 0.5f, 1));
  // Lets the ball gain speed first, so the poses before and after the next step differ enough to
  // tell the ends of the blend apart.
  for (int i = 0; i < 5; ++i) world.step();
  const Pose before = *world.pose(ball);
  world.step();
  const Pose after = *world.pose(ball);
  // Fractions 0 and 1 must return the stored poses bit for bit, so a blend that rounds at its ends
  // would fail here.
  EXPECT_TRUE(sameBits(*world.interpolatedPose(ball, 0.0f), before));
  EXPECT_TRUE(sameBits(*world.interpolatedPose(ball, 1.0f), after));
  EXPECT_NEAR(world.interpolatedPose(ball, 0.5f)->position.y, (before.position.y + after.position.y) / 2, 1e-5f);
  const Pose there{{5, 5, 5}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))};
  // No step follows the teleport, so both ends of the blend must already be the new pose. If the
  // old one were kept, fraction 0 would return it and 0.7 would lie somewhere between.
  world.setPose(ball, there);
  EXPECT_EQ(world.interpolatedPose(ball, 0.0f)->position, there.position);
  EXPECT_EQ(world.interpolatedPose(ball, 0.7f)->position, there.position);
}

// Static bounds are refreshed only when a static body is moved, so moving one must move where
// it collides, overlaps and is hit.
TEST(Bodies, TeleportedStaticBodiesActWhereTheyWereMoved) {
  PhysicsWorld world;
  const BodyId ledge = world.createBody(staticBox({0, 0, 0}, {1, 0.5f, 1}, 1));
  const BodyId zone = world.createBody(staticBox({0, 3, 0}, {1, 0.5f, 1}, 2, true));
  // Steps with both bodies in their first places, so that bounds computed there would be out of
  // date after the moves below.
  for (int i = 0; i < 10; ++i) world.step();
  world.setPose(ledge, {{10, 0, 0}, {1, 0, 0, 0}});
  world.setPose(zone, {{10, 3, 0}, {1, 0, 0, 0}});
  const BodyId onLedge = world.createBody(dynamicSphere({10, 5, 0}, 0.25f, 3));
  const BodyId whereItWas = world.createBody(dynamicSphere({0, 5, 0}, 0.25f, 4));
  int zoneEnters = 0;
  for (int i = 0; i < 100; ++i) {
    world.step();
    zoneEnters += count(world.events(), ContactKind::TriggerEnter, 2, 3);
    // Body 4 falls through the places where the ledge and the zone used to be, so an event naming
    // it would mean that old bounds are still in use.
    EXPECT_FALSE(involves(world.events(), 4));
  }
  // The ledge's top is at 0.5 and the ball's radius is 0.25, so it rests at 0.75.
  EXPECT_NEAR(world.pose(onLedge)->position.y, 0.75f, 0.01f);
  EXPECT_LT(world.pose(whereItWas)->position.y, -1.0f);
  EXPECT_EQ(zoneEnters, 1);
  // Going down, the ray meets the zone's top at y = 3.5 before the ledge, and triggers are
  // included. The next ray crosses both old places, ending at -0.9, below the old ledge's
  // underside at -0.5, and must hit nothing.
  EXPECT_EQ(world.raycast({10, 10, 0}, {10, -10, 0}, true)->body, zone);
  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -0.9f, 0}, true));
}

TEST(Bodies, RaycastSkipsTriggersUnlessAskedAndNeverSeesDisabledBodies) {
  PhysicsWorld world;
  // Along z the trigger fills 1.5 to 2.5, this box 4.5 to 5.5 and the wall 7.5 to 8.5, so the
  // nearest hit shows which bodies a ray skipped.
  world.createBody(staticBox({0, 0, 5}, {1, 1, 0.5f}, 11));
  const BodyId trigger = world.createBody(staticBox({0, 0, 2}, {1, 1, 0.5f}, 12, true));
  const BodyId wall = world.createBody(staticBox({0, 0, 8}, {1, 1, 0.5f}, 13));

  const auto solid = world.raycast({0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->userId, 11u);
  EXPECT_NEAR(solid->point.z, 4.5f, 1e-3f);
  // The fraction runs along the whole segment: 4.5 of 10 m is 0.45.
  EXPECT_NEAR(solid->fraction, 0.45f, 1e-3f);
  EXPECT_GT(glm::dot(solid->normal, glm::vec3(0, 0, -1)), 0.999f) << "faces the ray's start";

  const auto any = world.raycast({0, 0, 0}, {0, 0, 10}, true);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->body, trigger);
  EXPECT_NEAR(any->point.z, 1.5f, 1e-3f);

  // The inner ray finds the box at z = 5. Once that is disabled, the same ray must carry on to the
  // wall behind it.
  world.setEnabled(world.raycast({0, 0, 0}, {0, 0, 10})->body, false);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 10})->body, wall);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 5, 0}));
}

// A small scene with a stack, a glued sensor and a steering car, driven the same way twice.
std::vector<Pose> scriptedRun() {
  PhysicsWorld world;
  addFloor(world);
  std::vector<BodyId> watched;
  for (int i = 0; i < 4; ++i) {
    // Centres are 1.01 m apart for 1 m cubes, leaving 1 cm gaps, and each box sits 0.1 m further
    // along x. The stack therefore has to land and settle, which gives the solver real contacts to
    // repeat.
    BodyDesc box = dynamicSphere({3.0f + 0.1f * i, 0.5f + 1.01f * i, -10}, 0.5f, 100 + i, 50.0f);
    box.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    watched.push_back(world.createBody(box));
  }
  VehicleDesc car = VehicleDesc::smallRoadCar();
  car.position = {0, 0.6f, 0};
  const VehicleId vehicle = world.createVehicle(car);
  watched.push_back(world.vehicleBody(vehicle));
  std::vector<Pose> poses;
  for (int i = 0; i < 300; ++i) {
    // The inputs depend on the step number alone, never on a clock or random source, so two runs
    // receive the same sequence.
    world.setVehicleInput(vehicle, {2000.0f, i > 200 ? 3000.0f : 0.0f, 0.3f * std::sin(i * 0.05f)});
    world.step();
    // Each step appends nine poses, five bodies and then four wheels, so a run yields 2700.
    for (BodyId id : watched) poses.push_back(*world.pose(id));
    for (int w = 0; w < 4; ++w) poses.push_back(*world.wheelPose(vehicle, w, 0.5f));
  }
  return poses;
}

TEST(Bodies, SameInputsGiveBitIdenticalPoses) {
  const std::vector<Pose> a = scriptedRun();
  const std::vector<Pose> b = scriptedRun();
  ASSERT_EQ(a.size(), b.size());
  // Stops at the first difference, as later poses would follow from it. Index / 9 is the step and
  // index % 9 the object: pose 25 is step 2, remainder 7, which is wheel 2.
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(sameBits(a[i], b[i])) << "pose " << i;
}

}  // namespace
}  // namespace engine::physics
