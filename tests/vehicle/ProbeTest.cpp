/*
 * Prints how high a car's chassis stands during 60 physics steps, as figures to read, with no
 * assertions. The vehicle description comes from a DrivingWorld's car, is placed near the origin
 * and turned half round, and then goes into a fresh PhysicsWorld twice: as it is, and with a
 * larger ground and its body explicitly enabled.
 */
#include "DrivingWorld.hpp"
#include <cstdio>
#include "engine/physics/PhysicsWorld.hpp"
using namespace vehicle_test;
namespace ph = engine::physics;
static void run(const char* what, ph::VehicleDesc d, bool glue) {
  ph::PhysicsWorld world;
  ph::BodyDesc f; f.shape = ph::ShapeDesc::box({glue ? 400.0f : 100.0f, 0.5f, glue ? 400.0f : 100.0f}); f.position = {0, -0.5f, 0}; f.userId = 1;
  world.createBody(f);
  d.userId = 5;
  auto v = world.createVehicle(d);
  if (glue) world.setEnabled(world.vehicleBody(v), true);
  if (false) {
    ph::BodyDesc t; t.shape = ph::ShapeDesc::box({0.87f, 0.35f, 2.0f}); t.isTrigger = true; t.position = {0, 0.35f, 0}; t.attachTo = world.vehicleBody(v); t.userId = 9;
    world.createBody(t);
  }
  for (int i = 0; i < 60; ++i) {
    if (i % 10 == 0) {
      auto p = world.pose(world.vehicleBody(v));
      std::printf("%s step %d chassis y=%.4f\n", what, i, p->position.y);
    }
    world.step();
  }
}
TEST(Probe, Numbers) {
  DrivingWorld w;
  ph::VehicleDesc mine = w.car().describeVehicle();
  mine.position = {0, 0.487f, 0};
  mine.rotation = glm::angleAxis(3.14159265f, glm::vec3(0,1,0));
  run("plain", mine, false);
  run("enabled", mine, true);
}
