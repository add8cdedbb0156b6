// Cost of one physics step: one raycast car driving circles among 300 static boxes, at 50 Hz.
// Depends on the physics world and Google Benchmark.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine::physics {
namespace {

void BM_CarAmongStaticBoxes(benchmark::State& state) {
  PhysicsWorld world;
  BodyDesc floor;
  floor.shape = ShapeDesc::box({100, 0.5f, 100});
  floor.position = {0, -0.5f, 0};
  world.createBody(floor);
  // A grid of boxes around the car's circle (centre near x = -8.5, radius 8.5), none on it.
  int boxes = 0;
  for (int i = 0; i < 20 && boxes < 300; ++i) {
    for (int j = 0; j < 20 && boxes < 300; ++j) {
      const glm::vec3 at{-70.0f + 7.0f * static_cast<float>(i), 1.0f, -70.0f + 7.0f * static_cast<float>(j)};
      if (glm::length(glm::vec2(at.x + 8.5f, at.z)) < 20.0f) continue;
      BodyDesc box;
      box.shape = ShapeDesc::box({1.0f, 1.0f, 1.0f});
      box.position = at;
      box.userId = static_cast<std::uint64_t>(100 + boxes);
      world.createBody(box);
      ++boxes;
    }
  }
  VehicleDesc car = VehicleDesc::smallRoadCar();
  car.position = {0, 0.55f, 0};
  const VehicleId vehicle = world.createVehicle(car);
  world.setVehicleInput(vehicle, {800.0f, 0.0f, 0.3f});
  for (int i = 0; i < 200; ++i) world.step();  // up to a steady circle

  for (auto _ : state) {
    world.step();
    benchmark::DoNotOptimize(world.events().data());
  }
  state.counters["boxes"] = boxes;
  state.counters["km/h"] = *world.speedKmh(vehicle);
  state.counters["wheels"] = *world.wheelsInContact(vehicle);
}
BENCHMARK(BM_CarAmongStaticBoxes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine::physics

BENCHMARK_MAIN();
