// Every level planned for every car: from the start into each bay in turn there is a path the
// car can drive, forwards and in reverse at its own turning circle, that keeps clear of every
// obstacle, wall and out-of-bounds volume. A level the planner cannot solve names the bay and
// where the search got stuck.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <glm/geometric.hpp>

#include "GameRuntime.hpp"
#include "autopilot/LevelMap.hpp"
#include "autopilot/LevelRoute.hpp"
#include "engine/core/Runtime.hpp"

namespace {

namespace fs = std::filesystem;
using namespace autopilot;

std::vector<std::string> shippedLevels() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(CARPARK_SOURCE_DIR) / "content/templates/levels")) {
    if (e.path().filename().string().rfind("Level", 0) == 0) names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<engine::Runtime> levelRuntime() {
  auto runtime = gameRuntime(std::string(CARPARK_BUILD_DIR) + "/content");
  runtime->loadBuildOrder();
  runtime->loadSceneNow("splash");
  return runtime;
}

class RoutePlanning : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(RoutePlanning, EveryBayHasAPathForEveryCar) {
  auto runtime = levelRuntime();
  for (int car = 0; car < 5; ++car) {
    CarShape shape;
    std::string error;
    ASSERT_TRUE(carShapeOf(*runtime, "cars/Car" + std::to_string(car), shape, error)) << error;
    const Route route = planRoute(*runtime, "levels/" + GetParam(), shape);
    ASSERT_EQ(route.error, "");
    ASSERT_FALSE(route.bays.empty());
    EXPECT_TRUE(route.complete()) << "Car" << car << ": " << route.bays.back().reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, RoutePlanning, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

// The planner on a small yard: a bay it can reach, and one walled off that it reports by name.
TEST(Planner, ReachesAnOpenBayAndNamesTheBayItCannotReach) {
  const auto wall = [](float x, float z, float halfLength, float halfWidth, const char* path) {
    Obstacle o;
    o.rect.centre = {x, z};
    o.rect.halfLength = halfLength;
    o.rect.halfWidth = halfWidth;
    o.path = path;
    return o;
  };
  LevelMap map({wall(0, 20, 0.3f, 20, "North"), wall(0, -20, 0.3f, 20, "South"), wall(20, 0, 20, 0.3f, "East"),
                wall(-20, 0, 20, 0.3f, "West"),
                // a pen round (10, 10), open to nothing
                wall(10, 14, 0.2f, 4, "PenNorth"), wall(10, 6, 0.2f, 4, "PenSouth"), wall(6, 10, 4, 0.2f, "PenWest"),
                wall(14, 10, 4, 0.2f, "PenEast")});
  CarShape car;
  PathPlanner planner(map, car);
  Goal open{{-8.0f, 8.0f, 0.0f}, true, false, "Bay1"};
  const Plan p = planner.plan({0.0f, -10.0f, 0.0f}, open);
  ASSERT_TRUE(p.found) << p.reason;
  EXPECT_GE(p.reverseMoves(), 1);  // backed in, as its chevrons ask
  const Pose& end = p.segments.back().poses.back();
  EXPECT_NEAR(end.x, -8.0f, 0.05f);
  EXPECT_NEAR(end.z, 8.0f, 0.05f);
  EXPECT_NEAR(wrapAngle(end.yaw), 0.0f, 0.02f);  // the goal gives the car's own heading

  planner.maxExpansions = 3000;
  const Plan q = planner.plan({0.0f, -10.0f, 0.0f}, Goal{{10.0f, 10.0f, 0.0f}, false, true, "Bay2"});
  EXPECT_FALSE(q.found);
  EXPECT_EQ(q.reason.rfind("no path to Bay2: blocked at ", 0), 0u) << q.reason;
}

// A car stopped by a player beside a parked car, with less room than the margins ask, still gets
// a path out: it may pull clear as tight as it stands and must win the margin back as it goes.
TEST(Planner, LeavesATightStartWithTheRoomItHas) {
  CarShape car;
  for (const float room : {0.1f, 0.02f}) {
    SCOPED_TRACE(room);
    Obstacle parked;
    parked.rect.centre = {car.halfWidth + room + 0.9f, -10.0f};
    parked.rect.halfLength = 2.1f;
    parked.rect.halfWidth = 0.9f;
    parked.path = "ParkedCar";
    parked.costsLife = true;
    Obstacle wall;
    wall.rect.centre = {0.0f, -30.0f};
    wall.rect.halfLength = 0.3f;
    wall.rect.halfWidth = 20.0f;
    wall.path = "South";
    LevelMap map({parked, wall});
    PathPlanner planner(map, car);
    const Plan p = planner.plan({0.0f, -10.0f, 0.0f}, Goal{{-8.0f, 8.0f, 0.0f}, false, true, "Bay1"});
    ASSERT_TRUE(p.found) << p.reason;
    // Never nearer the parked car than it started (or the 0.06 m lined up with the start that
    // any start has), beyond the first half metre.
    for (const Segment& s : p.segments) {
      for (const Pose& pose : s.poses) {
        if (glm::length(pose.point() - glm::vec2(0.0f, -10.0f)) <= 0.5f) continue;
        EXPECT_FALSE(map.blocked(car.footprintAt(pose), std::min(room, 0.06f) * 0.9f)) << pose.x << ", " << pose.z;
      }
    }
  }
}
