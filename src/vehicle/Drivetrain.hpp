// The car's engine and gearbox as plain numbers: torque over revolutions, gear ratios, engine
// speed from road speed and the semi-automatic shift points. Depends on glm only.
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace vehicle {

struct Drivetrain {
  // (rpm, newton-metres) at rising rpm; between points the torque is linear, outside it holds.
  std::vector<glm::vec2> torqueCurve{{800, 105}, {2000, 140}, {3800, 155}, {5200, 140}, {6500, 105}};
  float idleRPM = 800.0f;
  float maxRPM = 6500.0f;  // the limiter cuts the drive here
  std::vector<float> gearRatios{3.3f, 2.05f, 1.45f, 1.08f};  // gears 1 .. N
  float reverseRatio = 3.2f;                                // gear -1
  float finalDrive = 3.9f;
  float shiftUpRPM = 5200.0f;
  float shiftDownRPM = 2100.0f;

  int topGear() const { return static_cast<int>(gearRatios.size()); }
  // Gear -1 is reverse, 0 neutral; a gear outside the box has no ratio (no drive).
  float ratio(int gear) const;
  float torqueAt(float rpm) const;
  // Engine speed when the clutch is closed in `gear` at `speedKmh` on wheels of `wheelRadius`.
  float rpmFromRoad(int gear, float speedKmh, float wheelRadius) const;
  // Newtons at the road, all driven wheels together, for a throttle 0..1 (sign: gear's direction).
  float roadForce(int gear, float rpm, float throttle, float wheelRadius) const;
  // The gear a semi-automatic box picks from `gear` at this engine speed (forward gears only).
  int automaticGear(int gear, float rpm, float throttle) const;
  // Empty when the numbers make a working gearbox; otherwise what is wrong with them.
  std::string problem() const;
};

}  // namespace vehicle
