// The autopilot's step: which bay is shown, planning into it, following the plan. Depends on the
// planner, the follower, the level map, the car controller and the gear button.
#include "autopilot/Autopilot.hpp"

#include "autopilot/BayGoal.hpp"
#include <chrono>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "levels/ShownBay.hpp"
#include "vehicle/CameraRig.hpp"
#include "vehicle/CarController.hpp"
#include "vehicle/GearButton.hpp"

namespace autopilot {
namespace {

constexpr int maxAttempts = 6;  // plans for one bay before it gives up
constexpr float planSteerShare = 0.92f;  // of the steering lock at parking pace, kept in reserve for the follower

// Drops the height and turns the rig's heading from degrees into the radians that Pose holds.
Pose poseOf(const engine::GameObject& o) {
  const glm::vec3 p = o.position();
  return {p.x, p.z, glm::radians(vehicle::rig::heading(o))};
}

}  // namespace

// Both left wheels must be found for the axle distances to be measured; otherwise CarShape keeps
// its defaults. rearAxle is positive when the rear axle lies behind the car's origin.
CarShape Autopilot::shapeOf(const vehicle::CarController& car) {
  CarShape shape;
  shape.halfLength = car.bodySize.z * 0.5f;
  shape.halfWidth = car.bodySize.x * 0.5f;
  const engine::GameObject& o = car.gameObject();
  const engine::GameObject* front = o.findChild(car.frontLeftWheel);
  const engine::GameObject* rear = o.findChild(car.rearLeftWheel);
  if (front && rear) {
    shape.wheelbase = front->localPosition.z - rear->localPosition.z;
    shape.rearAxle = -rear->localPosition.z;
  }
  // Steering at parking pace narrows a little from its lock at rest.
  const float pace = 9.0f / std::max(car.highSpeedSteerAngleAtSpeed, 1.0f);
  // Blends from the lock at rest towards the high-speed lock. With locks of 40 and 10 degrees and
  // a high speed of 90, pace is 0.1 and the lock 37 degrees; the 0.92 share leaves about 34, which
  // gives a 2.5 m wheelbase a turn radius of about 3.7 m.
  const float lock = car.maxSteerAngle + (car.highSpeedSteerAngle - car.maxSteerAngle) * std::min(pace, 1.0f);
  shape.turnRadius = shape.wheelbase / std::tan(glm::radians(lock * planSteerShare));
  return shape;
}

// Clears the stop, the clock and the attempts for a fresh start, while the totals of bays and
// reverse moves carry on from before.
void Autopilot::onEnable() {
  stopped_ = false;
  failure_.clear();
  planned_ = false;
  elapsed_ = 0.0f;
  attempts_ = 0;
  if (auto* car = gameObject().getComponent<vehicle::CarController>()) car->AIControlled = true;
  engine::log::info("autopilot: on");
}

// Replaces the last command before handing the car back, so that no pedal or wheel input of the
// autopilot lingers.
void Autopilot::onDisable() {
  if (auto* car = gameObject().getComponent<vehicle::CarController>()) {
    car->setAIInput({});
    car->AIControlled = false;
  }
}

void Autopilot::hold(vehicle::CarController& car) {
  vehicle::DriveInput in;
  in.brake = 1.0f;
  car.setAIInput(in);
}

// Ends the run: fixedUpdate returns early from now on, so the brake is sent once here and stays
// until onEnable clears stopped_.
void Autopilot::giveUp(vehicle::CarController& car, const std::string& why) {
  failure_ = why;
  stopped_ = true;
  hold(car);
  engine::log::error("autopilot: " + why);
}

// Returns false only after giveUp, so a bay without a goal or a path ends the run at once, however
// many attempts remain.
bool Autopilot::plan(vehicle::CarController& car, engine::GameObject& bay) {
  std::string error;
  const std::optional<Goal> goal = goalOf(bay, error);
  if (!goal) {
    giveUp(car, error);
    return false;
  }
  const auto began = std::chrono::steady_clock::now();
  const LevelMap map = LevelMap::fromScene(runtime(), &car.gameObject());
  const CarShape shape = shapeOf(car);
  PathPlanner planner(map, shape);
  Plan p = planner.plan(poseOf(car.gameObject()), *goal);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (!p.found) {
    giveUp(car, p.reason);
    return false;
  }
  char text[200];
  std::snprintf(text, sizeof text, "autopilot: %s planned: %.1f m, %d reverse moves, %d moves tried, %.1f ms", goal->name.c_str(),
                static_cast<double>(p.length), p.reverseMoves(), p.expansions, ms);
  engine::log::info(text);
  // Must be read before p is moved into the follower. It counts planned moves, so a replanned bay
  // adds its moves again.
  reverseMoves_ += p.reverseMoves();
  follower_ = PathFollower(std::move(p), shape);
  planned_ = true;
  waiting_ = 0.0f;
  return true;
}

// Each step checks the time limit, whether the car can drive and which bay is shown, then plans if
// needed and passes one follower command to the car. Clearing planned_ is how any later check asks
// for a new path.
void Autopilot::fixedUpdate() {
  auto* car = gameObject().getComponent<vehicle::CarController>();
  if (!car || stopped_) return;
  car->AIControlled = true;
  const float dt = runtime().time().fixedDeltaTime;
  elapsed_ += dt;
  if (elapsed_ > timeLimit) {
    char text[120];
    std::snprintf(text, sizeof text, "gave up after %.0f s of game time with %d bays parked", static_cast<double>(timeLimit), bays_);
    giveUp(*car, text);
    return;
  }
  const Pose now = poseOf(car->gameObject());
  // At a step of 0.02 s this would take 75 m/s, so driving does not trigger it. last_ is updated
  // before the early returns below, to keep the comparison to a single step.
  const bool moved = glm::length(now.point() - last_.point()) > 1.5f;  // put back at a respawn point
  last_ = now;
  if (!car->canControl || car->frozen()) {
    planned_ = false;  // waiting for a respawn, or parked for good
    return;
  }
  engine::GameObject* bay = levels::shownBay(runtime());
  if (!bay) {
    hold(*car);
    return;
  }
  // A bay counts as parked when another replaces it. The level's last bay has no successor, so the
  // script's report adds it on completion.
  if (bay->path() != bayPath_) {
    if (!bayPath_.empty()) ++bays_;  // the last one filled and went
    bayPath_ = bay->path();
    planned_ = false;
    attempts_ = 0;
  }
  if (moved) planned_ = false;
  if (!planned_) {
    // Raised before the comparison, so six plans go ahead and the seventh is refused. Respawns and
    // lost paths use up attempts too.
    if (++attempts_ > maxAttempts) {
      giveUp(*car, "cannot fill the gauge of " + bay->name() + " after " + std::to_string(maxAttempts) + " tries");
      return;
    }
    if (!plan(*car, *bay)) return;
  }
  CarState state;
  state.pose = now;
  // From km/h to m/s: 36 becomes 10.
  state.speed = car->speed() / 3.6f;
  state.gear = car->targetGear();
  state.steerLimit = glm::radians(car->steerLimit());
  state.steering = glm::radians(car->steeringAngle());
  const Command cmd = follower_.step(state);
  car->setAIInput(cmd.input);
  // Zero means keep the gear. The player's car shifts through the dashboard button when there is
  // one, other cars directly.
  if (cmd.gear != 0) {
    vehicle::GearButton* button = vehicle::GearButton::instance.get();
    if (button && vehicle::CarController::playerCar.get() == car) {
      if (cmd.gear > 0) button->Drive();
      else button->Reverse();
    } else {
      car->changeGear(cmd.gear);
    }
  }
  if (follower_.state() == PathFollower::State::OffPath) planned_ = false;
  if (follower_.state() == PathFollower::State::Arrived) {
    waiting_ += dt;
    if (waiting_ > settleTime) planned_ = false;
  }
}

void Autopilot::describe(engine::TypeRegistry& types) {
  types.add<Autopilot>("Autopilot").field("timeLimit", &Autopilot::timeLimit).field("settleTime", &Autopilot::settleTime);
}

}  // namespace autopilot
