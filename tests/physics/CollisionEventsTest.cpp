// Collision enter / exit: contact point and normal on both sides, compound children, and no
// repeated enters while bodies rest on or push each other. Depends on the physics world and
// GoogleTest.
#include <gtest/gtest.h>

#include "PhysicsTestKit.hpp"

namespace engine::physics {
namespace {

using namespace testkit;

constexpr std::uint64_t kFloor = 1;
constexpr std::uint64_t kWall = 2;
constexpr std::uint64_t kMover = 20;

// Returns a pointer into the given vector, or null when nothing matches, so the vector must
// outlive the pointer and stay unchanged while it is used.
const ContactEvent* firstOf(const std::vector<ContactEvent>& events, ContactKind kind, std::uint64_t self) {
  for (const ContactEvent& e : events) {
    if (e.kind == kind && e.selfUserId == self) return &e;
  }
  return nullptr;
}

TEST(CollisionEvents, EnterGivesPointAndNormalFromOtherTowardsSelfOnBothSides) {
  struct Case {
    const char* name;
    BodyDesc mover;
    glm::vec3 velocity;
    std::uint64_t hit;
    glm::vec3 normalOnMover;  // from what was hit towards the mover
    float pointCoordinate;    // where the contact must lie along that normal's axis
    int moverChild;
  };
  // The child at index 1 hangs 0.5 m lower than child 0, so it reaches the floor first and the
  // event must name index 1. Bodies with a plain shape report child -1.
  BodyDesc dumbbell;
  dumbbell.shape = ShapeDesc::compound({{ShapeDesc::sphere(0.3f), {-1, 0.5f, 0}}, {ShapeDesc::sphere(0.3f), {1, 0, 0}}});
  dumbbell.mass = 2.0f;
  dumbbell.position = {0, 2, 0};
  dumbbell.userId = kMover;
  const Case cases[] = {
      {"sphere dropped on the floor", dynamicSphere({0, 2, 0}, 0.5f, kMover), {0, 0, 0}, kFloor, {0, 1, 0}, 0.0f, -1},
      {"sphere thrown at the wall", dynamicSphere({0, 3, 0}, 0.5f, kMover), {12, 0, 0}, kWall, {-1, 0, 0}, 5.0f, -1},
      {"compound lands on its lower child", dumbbell, {0, 0, 0}, kFloor, {0, 1, 0}, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    addFloor(world, 0.0f, kFloor);
    // The wall's near face is at x = 5. The thrown sphere has 4.5 m to go at 12 m/s, about 0.38 s,
    // and falls some 0.7 m meanwhile, so it meets the wall well above the floor.
    world.createBody(staticBox({5.5f, 3, 0}, {0.5f, 3, 3}, kWall));
    const BodyId mover = world.createBody(c.mover);
    world.setLinearVelocity(mover, c.velocity);
    const ContactEvent* onMover = nullptr;
    const ContactEvent* onHit = nullptr;
    // Holds a copy of the step's events outside the loop, because onMover and onHit point into it
    // and are read after the loop ends. Both are looked up again after each assignment, so neither
    // points at an earlier step's contents.
    std::vector<ContactEvent> seen;
    for (int i = 0; i < 100 && !onMover; ++i) {
      world.step();
      seen = world.events();
      onMover = firstOf(seen, ContactKind::CollisionEnter, kMover);
      onHit = firstOf(seen, ContactKind::CollisionEnter, c.hit);
    }
    ASSERT_NE(onMover, nullptr);
    ASSERT_NE(onHit, nullptr);
    EXPECT_EQ(onMover->otherUserId, c.hit);
    EXPECT_EQ(onHit->otherUserId, kMover);
    EXPECT_EQ(onMover->self, mover);
    EXPECT_GT(glm::dot(onMover->normal, c.normalOnMover), 0.99f);
    EXPECT_GT(glm::dot(onHit->normal, -c.normalOnMover), 0.99f);
    EXPECT_EQ(onMover->point, onHit->point);
    // The absolute normal picks out one axis, so the dot product is the contact's coordinate on
    // it: x = 5 for the wall, y = 0 for the floor.
    const glm::vec3 axis = glm::abs(c.normalOnMover);
    EXPECT_NEAR(glm::dot(onMover->point, axis), c.pointCoordinate, 0.05f);
    EXPECT_EQ(onMover->selfChild, c.moverChild);
    EXPECT_EQ(onHit->otherChild, c.moverChild);
    EXPECT_EQ(onHit->selfChild, -1);
  }
}

// Contacts hover around distance 0 while resting and sliding: one enter, no exit.
TEST(CollisionEvents, RestingAndPushingGiveOneEnterAndNoExit) {
  PhysicsWorld world;
  addFloor(world, 0.0f, kFloor);
  BodyDesc box;
  box.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
  box.mass = 20.0f;
  box.position = {0, 0.6f, 0};
  box.userId = kMover;
  const BodyId boxId = world.createBody(box);
  // Starts with its face 0.5 m short of the box and its underside 0.1 m above the floor, so it
  // touches neither until it is moved.
  BodyDesc pusher = staticBox({-1.5f, 0.5f, 0}, {0.5f, 0.4f, 0.5f}, 3);
  pusher.kinematic = true;
  const BodyId pusherId = world.createBody(pusher);

  int floorEnters = 0, floorExits = 0, pushEnters = 0, pushExits = 0;
  // Reads the events of the latest step, so it has to run once after each step; a skipped call
  // could miss an enter or an exit.
  auto tally = [&] {
    floorEnters += count(world.events(), ContactKind::CollisionEnter, kMover, kFloor);
    floorExits += count(world.events(), ContactKind::CollisionExit, kMover, kFloor);
    pushEnters += count(world.events(), ContactKind::CollisionEnter, kMover, 3);
    pushExits += count(world.events(), ContactKind::CollisionExit, kMover, 3);
  };
  for (int i = 0; i < 250; ++i) {  // lands and falls asleep
    world.step();
    tally();
  }
  for (int i = 0; i < 100; ++i) {  // pushed along by force
    // About 40 N is left after friction, or 2 m/s² on 20 kg. Over 2 s that gives roughly 4 m, and
    // sliding to a stop adds about 2 m, well inside the 0.5 to 10 m checked below.
    world.applyForce(boxId, {120, 0, 0});  // sliding friction is about 80 N
    world.step();
    tally();
  }
  for (int i = 0; i < 150; ++i) {  // slides to a stop
    world.step();
    tally();
  }
  EXPECT_GT(world.pose(boxId)->position.x, 0.5f);
  EXPECT_LT(world.pose(boxId)->position.x, 10.0f);
  const float startX = world.pose(boxId)->position.x;
  // Centres 1.2 m apart leave a 0.2 m gap between the two boxes, so the teleport itself makes no
  // contact and the push begins with one clean enter.
  world.setPose(pusherId, {{startX - 1.2f, 0.5f, 0}, {1, 0, 0, 0}});
  for (int i = 1; i <= 150; ++i) {  // shoved by a kinematic body at 1 m/s
    // Moves 0.02 m per 0.02 s step, 3 m in all. The first 0.2 m closes the gap, so the box should
    // travel about 2.8 m, far more than the 1.2 m required.
    world.setKinematicTarget(pusherId, {{startX - 1.2f + 0.02f * static_cast<float>(i), 0.5f, 0}, {1, 0, 0, 0}});
    world.step();
    tally();
  }
  EXPECT_GT(world.pose(boxId)->position.x, startX + 1.2f);
  EXPECT_EQ(floorEnters, 1);
  EXPECT_EQ(floorExits, 0);
  EXPECT_EQ(pushEnters, 1);
  EXPECT_EQ(pushExits, 0);
}

TEST(CollisionEvents, ExitWhenBodiesPartAndWhenOneIsDestroyed) {
  PhysicsWorld world;
  addFloor(world, 0.0f, kFloor);
  // The centre is one radius above the floor, so the ball touches it from the start and the first
  // step already reports the enter.
  const BodyId ball = world.createBody(dynamicSphere({0, 0.5f, 0}, 0.5f, kMover));
  world.step();
  ASSERT_EQ(count(world.events(), ContactKind::CollisionEnter, kMover, kFloor), 1);
  world.setLinearVelocity(ball, {0, 8, 0});
  int exits = 0;
  for (int i = 0; i < 5; ++i) {
    world.step();
    exits += count(world.events(), ContactKind::CollisionExit, kMover, kFloor);
    exits += count(world.events(), ContactKind::CollisionExit, kFloor, kMover);
  }
  EXPECT_EQ(exits, 2) << "one exit for each side";

  const BodyId other = world.createBody(dynamicSphere({3, 0.5f, 0}, 0.5f, 21));
  world.step();
  ASSERT_EQ(count(world.events(), ContactKind::CollisionEnter, kFloor, 21), 1);
  // The exit comes with the next step, not from destroyBody, and both sides must still carry user
  // id 21 although that body is gone.
  world.destroyBody(other);
  world.step();
  EXPECT_EQ(count(world.events(), ContactKind::CollisionExit, kFloor, 21), 1);
  EXPECT_EQ(count(world.events(), ContactKind::CollisionExit, 21, kFloor), 1);
}

}  // namespace
}  // namespace engine::physics
