#include "driving/Demonstration.hpp"

#include <utility>

#include "autopilot/Autopilot.hpp"
#include "driving/GamePlay.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/input/Input.hpp"
#include "vehicle/CarController.hpp"

engine::Ref<Demonstration> Demonstration::instance;
bool Demonstration::requested_ = false;

bool Demonstration::running() {
  const Demonstration* demo = instance.get();
  return demo && demo->running_;
}

void Demonstration::awake() {
  instance = engine::Ref<Demonstration>::to(this);
  instance.setLabel("the demonstration");
  running_ = std::exchange(requested_, false);
}

void Demonstration::start() {
  badge->setActive(running_);
  takeOver->setActive(running_);
  if (!running_) return;
  GamePlay& gp = GamePlay::GP.require();
  engine::GameObject* car = gp.drivenCar();
  if (!car) {
    running_ = false;  // a level that could not be loaded has nothing to show
    badge->setActive(false);
    takeOver->setActive(false);
    return;
  }
  gp.useFollowCamera();
  gp.hideDrivingControls();  // nothing to press: the autopilot drives
  if (hint) hint->setActive(false);
}

void Demonstration::update() {
  if (!running_ || ended_) return;
  GamePlay& gp = GamePlay::GP.require();
  engine::GameObject* car = gp.drivenCar();
  if (!driving_) {
    // Shown from its start: the car waits while a full-screen ad (the one before it) covers it.
    if (engine::Input::current().captured()) return;
    driving_ = true;
    if (car && !car->getComponent<autopilot::Autopilot>()) car->addComponent<autopilot::Autopilot>();
    engine::log::info("demonstration: level " + std::to_string(gp.CurrentLevel));
  }
  const auto* pilot = car ? car->getComponent<autopilot::Autopilot>() : nullptr;
  if (!pilot || pilot->stopped()) End();  // it could not finish: the level is the player's again
}

void Demonstration::End() {
  if (!running_ || ended_) return;
  ended_ = true;
  engine::log::info("demonstration: over, the level is the player's");
  GamePlay::GP->Restartbtn();
}

void Demonstration::describe(engine::TypeRegistry& types) {
  types.add<Demonstration>("Demonstration")
      .field("badge", &Demonstration::badge)
      .field("takeOver", &Demonstration::takeOver)
      .field("hint", &Demonstration::hint)
      .handler("End", &Demonstration::End);
}
