/*
 * Shows a level's opening hint line and decides each frame whether to take it away. start() finds
 * the text on the controller's level and notes the gear that playerActed() compares with; update()
 * then runs the clock and hides the card for good. A level without a hint, or with an empty one,
 * leaves the card hidden and update() idle.
 */
#include "guidance/DriveHint.hpp"

#include <cmath>

#include "driving/GamePlay.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "guidance/LevelHint.hpp"
#include "vehicle/CarController.hpp"

namespace guidance {

void DriveHint::start() {
  engine::GameObject& card = gameObject().child(0);
  const engine::GameObject* level = controller->level();
  const LevelHint* hint = level ? level->getComponent<LevelHint>() : nullptr;
  showing_ = hint && !hint->text.empty();
  card.setActive(showing_);
  if (!showing_) return;
  card.requireChild("Label").requireComponent<engine::Text>().text = hint->text;
  if (const vehicle::CarController* car = vehicle::CarController::playerCar.get()) startGear_ = car->targetGear();
}

bool DriveHint::playerActed() const {
  const vehicle::CarController* car = vehicle::CarController::playerCar.get();
  if (!car) return false;
  // Past a resting thumb or a phone held not quite level.
  const vehicle::DriveInput& in = car->input();
  return in.throttle > 0.1f || in.brake > 0.1f || std::fabs(in.steer) > 0.2f || car->targetGear() != startGear_;
}

void DriveHint::update() {
  if (!showing_) return;
  clock_ += runtime().time().deltaTime;
  // Latched, so an early tap still counts: with the default times, gas touched at 1 s and let go
  // again hides the card at 2.5 s.
  acted_ = acted_ || playerActed();
  const bool over = controller->levelDecided();  // the outcome takes the screen
  if (!over && clock_ < seconds && (clock_ < readSeconds || !acted_)) return;
  showing_ = false;
  gameObject().child(0).setActive(false);
}

void DriveHint::describe(engine::TypeRegistry& types) {
  types.add<DriveHint>("DriveHint")
      .field("controller", &DriveHint::controller)
      .field("seconds", &DriveHint::seconds)
      .field("readSeconds", &DriveHint::readSeconds);
}

}  // namespace guidance
