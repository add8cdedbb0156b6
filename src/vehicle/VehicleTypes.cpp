// Registration of the vehicle package's components.
#include "vehicle/VehicleTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "vehicle/CameraDragArea.hpp"
#include "vehicle/CarController.hpp"
#include "vehicle/CarFollowCamera.hpp"
#include "vehicle/CarOrbitCamera.hpp"
#include "vehicle/EngineSound.hpp"
#include "vehicle/GearButton.hpp"
#include "vehicle/MiniMap.hpp"
#include "vehicle/SteeringWheelControl.hpp"
#include "vehicle/TouchDriveControls.hpp"

// Passes one registry through the describe function of each vehicle component, which adds its own
// type and fields to it. A new field therefore belongs in its component's describe, while a new
// component needs an include and a call here.
void registerVehicleTypes(engine::TypeRegistry& types) {
  vehicle::CarController::describe(types);
  vehicle::EngineSound::describe(types);
  vehicle::CarFollowCamera::describe(types);
  vehicle::CarOrbitCamera::describe(types);
  vehicle::CameraDragArea::describe(types);
  vehicle::GearButton::describe(types);
  vehicle::TouchDriveControls::describe(types);
  vehicle::SteeringWheelControl::describe(types);
  vehicle::MiniMap::describe(types);
}
