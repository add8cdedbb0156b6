// The tuned default road car. Depends on the vehicle description only.
#include "engine/physics/VehicleDesc.hpp"

namespace engine::physics {

VehicleDesc VehicleDesc::smallRoadCar() {
  VehicleDesc d;
  // Connections at centre-of-mass height: at rest the springs sag 12 cm and the wheels of
  // radius 0.32 m stand 0.5 m below the centre of mass, leaving 0.3 m under the chassis box.
  constexpr float track = 0.75f;
  constexpr float axle = 1.3f;
  auto wheel = [](float x, float z, bool front) {
    WheelDesc w;
    w.connection = {x, 0.0f, z};
    w.front = front;
    w.steered = front;
    w.powered = front;
    return w;
  };
  d.wheels = {wheel(-track, -axle, true), wheel(track, -axle, true), wheel(-track, axle, false),
              wheel(track, axle, false)};
  return d;
}

}  // namespace engine::physics
