// The autopilot's step: which bay is shown, planning into it, following the plan. Depends on the
// planner, the follower, the level map, the car controller and the gear button.
#include "autopilot/Autopilot.hpp"

#include "autopilot/BayGoal.hpp"

#include <algorithm>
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

constexpr int maxAttempts = 12;  // plans for one bay before it gives up
constexpr float settleBeforePlan = 0.1f;  // seconds standing still before a plan
constexpr float brakeDeceleration = 2.5f;  // metres a second squared, braking hard at a car park's pace
constexpr float reactionTime = 0.06f;     // seconds before the brakes bite
constexpr float contactMargin = 0.03f;    // metres short of an obstacle that count as touching it
constexpr float backOffLength = 1.0f;     // metres it backs away from what it stopped short of
constexpr float trackedWithin = 0.1f;     // metres off its path that count as on it, for stopping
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

void Autopilot::restart() {
  stopped_ = false;
  failure_.clear();
  planned_ = false;
  stoppingShort_ = 0;
  bayPath_.clear();
  elapsed_ = 0.0f;
  still_ = 0.0f;
  attempts_ = 0;
  bays_ = 0;
  reverseMoves_ = 0;
  last_ = poseOf(gameObject());
}

void Autopilot::onEnable() {
  restart();
  if (auto* car = gameObject().getComponent<vehicle::CarController>()) {
    // The car may step before this component does: it brakes from its very first step.
    hold(*car);
    car->AIControlled = true;
  }
  engine::log::info("autopilot: on");
}

void Autopilot::onDisable() {
  if (auto* car = gameObject().getComponent<vehicle::CarController>()) {
    car->setAIInput({});
    car->AIControlled = false;
  }
  engine::log::info("autopilot: off");
}

void Autopilot::hold(vehicle::CarController& car) {
  vehicle::DriveInput in;
  in.brake = 1.0f;
  // The wheels stay as they stand: a car taken over in a turn stops on the line it was on.
  in.steer = car.steeringAngle() / std::max(car.steerLimit(), 1.0f);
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

bool Autopilot::plan(vehicle::CarController& car, engine::GameObject& bay) {
  std::string error;
  const std::optional<Goal> goal = goalOf(bay, error);
  if (!goal) {
    giveUp(car, error);
    return false;
  }
  const auto began = std::chrono::steady_clock::now();
  map_ = LevelMap::fromScene(runtime(), &car.gameObject());
  shape_ = shapeOf(car);
  PathPlanner planner(map_, shape_);
  Plan p = planner.plan(poseOf(car.gameObject()), *goal);
  if (!p.found) {
    // No way with room to spare: one with less, driven slower where it is tight, before none.
    planner.margin *= 0.5f;
    planner.bayMargin *= 0.5f;
    Plan tight = planner.plan(poseOf(car.gameObject()), *goal);
    if (tight.found) p = std::move(tight);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (!p.found) {
    giveUp(car, p.reason);
    return false;
  }
  char text[200];
  std::snprintf(text, sizeof text, "autopilot: %s planned: %.1f m, %d reverse moves, %d moves tried, %.1f ms", goal->name.c_str(),
                static_cast<double>(p.length), p.reverseMoves(), p.expansions, ms);
  engine::log::info(text);
  reverseMoves_ += p.reverseMoves();
  follower_ = PathFollower(std::move(p), shape_);
  planned_ = true;
  backingOff_ = false;
  waiting_ = 0.0f;
  return true;
}

float Autopilot::roomAt(const Pose& centre) const {
  const Rect box = shape_.footprintAt(centre);
  for (float room : {0.3f, 0.15f, 0.08f, contactMargin}) {
    if (!map_.blocked(box, room)) return room;
  }
  return 0.0f;
}

bool Autopilot::backOff(const Pose& now, int moving) {
  if (backingOff_) return false;  // stopped short again on the way back: plan from here
  const int way = -moving;
  const glm::vec2 step = now.forward() * static_cast<float>(way) * 0.1f;
  float length = 0.0f;
  for (Pose p = now; length < backOffLength; length += 0.1f) {
    p.x += step.x;
    p.z += step.y;
    if (map_.blocked(shape_.footprintAt(p), contactMargin * 2.0f)) break;
  }
  if (length < 0.3f) return false;
  follower_ = PathFollower(PathFollower::straight(now, way, length), shape_);
  backingOff_ = true;
  return true;
}

bool Autopilot::stopsClear(const CarState& state) const {
  const float speed = std::abs(state.speed);
  if (speed < 0.05f) return true;
  const float dir = state.speed > 0.0f ? 1.0f : -1.0f;
  // The wheels stay as they are while it brakes; a stop is planned at a gentle deceleration.
  const float stopping = speed * speed / (2.0f * brakeDeceleration) + speed * reactionTime;
  const float k = -std::tan(state.steering) / shape_.wheelbase;  // yaw rate a metre, positive left
  Pose rear = shape_.rearOf(state.pose);
  const auto footprint = [&](const Pose& r) { return shape_.footprintAt(shape_.centreOf(r)); };
  // Only what it would come nearer to than it stands now: a car that stopped against a wall may
  // still drive away from it.
  const float margin = map_.blocked(footprint(rear), contactMargin) ? 0.0f : contactMargin;
  // On its path and the path clear as far as it takes to stop: the follower turns the wheels
  // as the path turns, so the wheels as they stand say nothing.
  const float off = std::max(follower_.offset(), follower_.noseOffset());
  if (follower_.state() == PathFollower::State::Driving && off < trackedWithin) {
    const std::vector<Pose> next = follower_.ahead(stopping + 0.1f);
    const bool pathClear = !next.empty() && std::none_of(next.begin(), next.end(), [&](const Pose& p) {
      return map_.blocked(shape_.footprintAt(p), margin + off);  // the car stands that much off it
    });
    if (pathClear) return true;
  }
  for (float s = 0.1f; s < stopping + 0.1f; s += 0.1f) {
    const float ds = std::min(0.1f, stopping + 0.1f - s) * dir;
    const float yaw = rear.yaw + k * ds;
    if (std::abs(k) < 1e-5f) {
      rear.x += std::sin(rear.yaw) * ds;
      rear.z += std::cos(rear.yaw) * ds;
    } else {
      rear.x += (std::cos(rear.yaw) - std::cos(yaw)) / k;
      rear.z += (std::sin(yaw) - std::sin(rear.yaw)) / k;
    }
    rear.yaw = yaw;
    if (map_.blocked(footprint(rear), margin)) return false;
  }
  return true;
}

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
  const bool moved = glm::length(now.point() - last_.point()) > 1.5f;  // put back at a respawn point
  last_ = now;
  CarState state;
  state.pose = now;
  state.speed = car->speed() / 3.6f;
  state.gear = car->targetGear();
  state.steerLimit = glm::radians(car->steerLimit());
  state.steering = glm::radians(car->steeringAngle());
  still_ = std::abs(state.speed) < 0.03f ? still_ + dt : 0.0f;
  if (!car->canControl || car->frozen()) {
    planned_ = false;  // waiting for a respawn, or parked for good
    return;
  }
  engine::GameObject* bay = levels::shownBay(runtime());
  if (!bay) {
    hold(*car);
    return;
  }
  if (bay->path() != bayPath_) {
    if (!bayPath_.empty()) ++bays_;  // the last one filled and went
    bayPath_ = bay->path();
    planned_ = false;
    attempts_ = 0;
  }
  if (moved) planned_ = false;
  if (!planned_) {
    // A plan starts from a car standing still: one still rolling (taken over from a player, just
    // put down at a respawn point, stopped short of something) is braked to a stop first.
    if (still_ < settleBeforePlan) {
      hold(*car);
      return;
    }
    if (++attempts_ > maxAttempts) {
      giveUp(*car, "cannot fill the gauge of " + bay->name() + " after " + std::to_string(maxAttempts) + " tries");
      return;
    }
    if (!plan(*car, *bay)) return;
  }
  if (stoppingShort_ != 0) {
    if (still_ < settleBeforePlan) {
      hold(*car);
      return;
    }
    if (!backOff(now, stoppingShort_)) planned_ = false;
    stoppingShort_ = 0;
    if (!planned_) return;
  }
  // Little room: slow enough to stop within it.
  const float room = roomAt(now);
  if (room < 0.3f) state.speedCap = 0.7f + 5.0f * room;  // slower still, the tyres creep sideways
  const Command cmd = follower_.step(state);
  if (!stopsClear(state)) {
    // About to touch: stop short, back away the way it came, and plan again from there.
    engine::log::info("autopilot: stopped short of an obstacle");
    hold(*car);
    stoppingShort_ = state.speed > 0.0f ? 1 : -1;
    return;
  }
  car->setAIInput(cmd.input);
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
  if (follower_.state() == PathFollower::State::Arrived && backingOff_) planned_ = false;
  if (follower_.state() == PathFollower::State::Arrived) {
    waiting_ += dt;
    if (waiting_ > settleTime) planned_ = false;
  }
}

void Autopilot::describe(engine::TypeRegistry& types) {
  types.add<Autopilot>("Autopilot").field("timeLimit", &Autopilot::timeLimit).field("settleTime", &Autopilot::settleTime);
}

}  // namespace autopilot
