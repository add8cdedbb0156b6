// The dashboard gear button and its two indicators. Depends on the car controller.
#include "vehicle/GearButton.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "vehicle/CarController.hpp"

namespace vehicle {

// Passes gear requests to the player's car and keeps two indicator images in step with the gear it
// is going into. Presses redraw at once, while update polls the car to catch changes made
// elsewhere. Both paths meet in show, which records what is lit so that update redraws only on a
// change.
engine::Ref<GearButton> GearButton::instance;

namespace {

// Gives an empty reference, still labelled, when the object or its image is not found.
engine::Ref<engine::Image> imageNamed(engine::Runtime& runtime, const char* name) {
  engine::GameObject* o = runtime.find(name);
  auto ref = engine::Ref<engine::Image>::to(o ? o->getComponent<engine::Image>() : nullptr);
  ref.setLabel(name);
  return ref;
}

}  // namespace

void GearButton::start() {
  instance = engine::Ref<GearButton>::to(this);
  if (!gearD) gearD = imageNamed(runtime(), "Gear_D");
  if (!gearR) gearR = imageNamed(runtime(), "Gear_R");
}

void GearButton::update() {
  CarController* car = CarController::playerCar.get();
  if (!car || !gearD || !gearR) return;
  // The target gear flips the lights as the change begins, not after the pause. Neutral counts as
  // drive.
  const bool reverse = car->targetGear() < 0;
  // shown_ starts at 0, which matches neither side, so the first pass here always draws.
  if (shown_ != (reverse ? -1 : 1)) show(reverse);
}

void GearButton::show(bool reverse) {
  gearD->sprite = reverse ? driveOff : driveOn;
  gearR->sprite = reverse ? reverseOn : reverseOff;
  shown_ = reverse ? -1 : 1;
}

void GearButton::ChangeGear() {
  CarController& car = CarController::playerCar.require();
  car.toggleDriveReverse();
  show(car.targetGear() < 0);
}

void GearButton::Drive() {
  CarController& car = CarController::playerCar.require();
  // Already in a forward gear, the car keeps it: a press in third does not drop to first.
  if (car.targetGear() < 1) car.changeGear(1);
  show(false);
}

void GearButton::Reverse() {
  CarController& car = CarController::playerCar.require();
  car.changeGear(-1);
  show(true);
}

void GearButton::describe(engine::TypeRegistry& types) {
  types.add<GearButton>("GearButton")
      .field("driveOn", &GearButton::driveOn)
      .field("driveOff", &GearButton::driveOff)
      .field("reverseOn", &GearButton::reverseOn)
      .field("reverseOff", &GearButton::reverseOff)
      .field("gearD", &GearButton::gearD)
      .field("gearR", &GearButton::gearR)
      .handler("ChangeGear", &GearButton::ChangeGear)
      .handler("Drive", &GearButton::Drive)
      .handler("Reverse", &GearButton::Reverse);
}

}  // namespace vehicle
