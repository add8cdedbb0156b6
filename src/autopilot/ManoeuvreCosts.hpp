// What it costs at least to reach a pose on open ground from anywhere near it, for a car with a
// given turning circle, in the planner's own terms (metres driven, a dearer metre in reverse, a
// price for each change of gear, a little for steering): a table by where the car stands and
// faces relative to that pose and which way it is moving. Nothing in the walking distance knows
// that a car must come in lined up and cannot move sideways; this does, and the planner adds
// what it asks beyond a straight line. Made once for each turning circle and direction of
// arrival, and kept. Depends on the plane geometry.
#pragma once
#include <vector>

#include "autopilot/Geometry.hpp"

namespace autopilot {

struct MoveCosts {
  float step = 1.0f;        // metres of one move, along an arc of no more than full lock
  float reverse = 1.5f;     // what a metre in reverse costs
  float gearChange = 3.0f;  // stopping to change direction
  float steer = 0.05f;      // a move that is not straight
};

class ManoeuvreCosts {
 public:
  static constexpr float extent = 10.0f;  // metres either way of the pose, along and across
  static constexpr float cell = 0.5f;
  static constexpr int headings = 48;

  // Costs of reaching the rear-axle pose (0, 0) at yaw 0 while moving `arriving` (1 forwards, -1
  // in reverse), with arcs down to `turnRadius`.
  ManoeuvreCosts(float turnRadius, int arriving, const MoveCosts& costs);
  // The same table, made at its first use in this process (for radii within a millimetre).
  static const ManoeuvreCosts& of(float turnRadius, int arriving, const MoveCosts& costs);

  // For a rear-axle pose given relative to the target pose and the direction it moves in now (0
  // when it stands and may set off either way): the cost, or a negative number beyond the table.
  float cost(const Pose& relative, int moving) const;

 private:
  int index(const Pose& p, int moving) const;  // -1 beyond the table
  int side_ = 0;
  std::vector<float> costs_;
};

}  // namespace autopilot
