// The autopilot: a component on the player's car that parks in each bay in turn as a player
// would. It sees what a player sees (the level's layout and where the car stands), plans a path
// into the bay being shown, and drives it step by step through the car's driver input (pedals,
// wheel) and the dashboard's D and R, until the bay's gauge has filled and the next bay shows.
// It takes the car over in any state a player leaves it in: a rolling car is braked to a stop
// before it plans, a plan that fails is tried again with the room the car stands in, and a car
// about to touch something is stopped short of it and planned again from there. It stops only
// when no path exists, or at its limit in game time, and says why.
// Depends on the planner and follower, the car controller and the gear button.
#pragma once
#include <string>

#include "autopilot/PathFollower.hpp"
#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {
class CarController;
}

namespace autopilot {

class Autopilot : public engine::Component {
 public:
  float timeLimit = 300.0f;  // seconds of game time, then it gives up
  float settleTime = 4.0f;   // standing in a bay this long with the bay still shown: try again

  void onEnable() override;
  // Starts again from the car as it stands, as if switched off and on.
  void restart();
  void onDisable() override;
  void fixedUpdate() override;

  // Empty while it drives or has parked in every bay; else why it stopped.
  const std::string& failure() const { return failure_; }
  bool stopped() const { return stopped_; }
  float elapsed() const { return elapsed_; }
  int bays() const { return bays_; }
  int reverseMoves() const { return reverseMoves_; }

  // The car's shape as the planner needs it, from its controller and wheels.
  static CarShape shapeOf(const vehicle::CarController& car);

  static void describe(engine::TypeRegistry& types);

 private:
  bool plan(vehicle::CarController& car, engine::GameObject& bay);
  void giveUp(vehicle::CarController& car, const std::string& why);
  void hold(vehicle::CarController& car);
  // Whether the car, braking now, would stop short of everything it must not touch.
  bool stopsClear(const CarState& state) const;
  // Metres between the car's footprint and the nearest thing it must not touch, roughly.
  float roomAt(const Pose& centre) const;
  // Stopped short: backs away the way it came, straight, before it plans again.
  bool backOff(const Pose& now, int moving);

  std::string bayPath_;  // the bay being parked in
  PathFollower follower_;
  LevelMap map_{{}};  // as the last plan saw it
  CarShape shape_;
  bool planned_ = false;
  bool backingOff_ = false;  // the plan is a straight run away from what it stopped short of
  int stoppingShort_ = 0;    // braking before something, moving this way (1, -1), else 0
  bool stopped_ = false;
  std::string failure_;
  float elapsed_ = 0.0f;
  float waiting_ = 0.0f;
  float still_ = 0.0f;  // seconds the car has stood still
  int attempts_ = 0;    // plans for the bay shown that came to nothing
  int bays_ = 0;
  int reverseMoves_ = 0;
  Pose last_;
};

}  // namespace autopilot
