// How the player steers, for every car and scene of the run: tilt, the on-screen wheel, or
// (both off) the left and right buttons. Plain process-wide switches; nothing is stored here.
#pragma once

namespace vehicle {

struct SteeringSettings {
  static bool tilt;
  static bool steeringWheel;
};

}  // namespace vehicle
