// The steering-mode switches; a first launch steers with the on-screen wheel.
#include "vehicle/SteeringSettings.hpp"

namespace vehicle {

bool SteeringSettings::tilt = false;
bool SteeringSettings::steeringWheel = true;

}  // namespace vehicle
