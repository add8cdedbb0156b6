// Drives a planned path in closed loop, one physics step at a time: pure pursuit on the rear
// axle for the steering (mirrored in reverse), a speed that falls off towards each stop, the
// brake to stand still before a change of gear. It reads only the car's pose and speed and
// answers with the pedals, the wheel and the gear a player would choose. Depends on the planner's
// path and the car's drive input.
#pragma once
#include "autopilot/PathPlanner.hpp"
#include "vehicle/DriveInput.hpp"

namespace autopilot {

struct CarState {
  Pose pose;               // the footprint's middle
  float speed = 0.0f;      // metres a second, negative rolling backwards
  int gear = 1;            // the gear engaged or going in: -1 reverse, 1 and up drive
  float steerLimit = 0.6f; // radians the wheels turn at full lock now
  float steering = 0.0f;   // radians the wheels stand turned now, positive right
  float speedCap = 10.0f;  // metres a second at most, where there is little room to stop in
};

struct Command {
  vehicle::DriveInput input;
  int gear = 0;  // the gear to ask for (1 drive, -1 reverse), 0 to leave it
};

class PathFollower {
 public:
  enum class State { Driving, Arrived, OffPath };

  PathFollower() = default;
  PathFollower(Plan plan, const CarShape& car) : plan_(std::move(plan)), car_(car) {}
  // A straight run of `length` metres from `from`, forwards (1) or in reverse (-1).
  static Plan straight(const Pose& from, int direction, float length);

  Command step(const CarState& car);
  State state() const { return state_; }
  // How far the car's rear axle stands from the path now, metres; and its nose.
  float offset() const { return offset_; }
  float noseOffset() const { return noseOffset_; }
  int segment() const { return segment_; }
  // The poses the car drives next on its plan, from the one nearest it (empty when done).
  std::vector<Pose> ahead(float metres) const;

 private:
  Plan plan_;
  CarShape car_;
  int segment_ = 0;
  std::size_t along_ = 0;
  State state_ = State::Driving;
  float offset_ = 0.0f;
  float noseOffset_ = 0.0f;
};

}  // namespace autopilot
