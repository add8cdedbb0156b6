// Engine and gearbox arithmetic for the car controller. Depends on glm only.
#include "vehicle/Drivetrain.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace vehicle {

// Links road speed, engine speed and road force through one gear ratio lookup, and picks the next
// forward gear. The methods only read the fields, so the caller keeps the current gear and
// revolutions. A gear outside the box has ratio 0, which makes both engine speed and force zero.
float Drivetrain::ratio(int gear) const {
  if (gear == -1) return reverseRatio;
  if (gear >= 1 && gear <= topGear()) return gearRatios[static_cast<std::size_t>(gear - 1)];
  return 0.0f;
}

float Drivetrain::torqueAt(float rpm) const {
  if (torqueCurve.empty()) return 0.0f;
  if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
  for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
    const glm::vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
    // The first point at or above rpm ends the segment: 2900 between (2000, 140) and (3800, 155)
    // gives 147.5.
    if (rpm <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x) : b.y;
  }
  return torqueCurve.back().y;
}

// Direction is dropped, so reversing also gives positive revolutions. With the default ratios, 36
// km/h on 0.32 m wheels is about 298 wheel rpm, and first gear makes that about 3840. There is no
// idle floor: standstill gives 0.
float Drivetrain::rpmFromRoad(int gear, float speedKmh, float wheelRadius) const {
  const float wheelRpm = std::fabs(speedKmh) / 3.6f / (glm::two_pi<float>() * wheelRadius) * 60.0f;
  return wheelRpm * ratio(gear) * finalDrive;
}

float Drivetrain::roadForce(int gear, float rpm, float throttle, float wheelRadius) const {
  if (rpm >= maxRPM || wheelRadius <= 0.0f) return 0.0f;
  const float force = torqueAt(rpm) * ratio(gear) * finalDrive / wheelRadius * std::clamp(throttle, 0.0f, 1.0f);
  return gear < 0 ? -force : force;
}

int Drivetrain::automaticGear(int gear, float rpm, float throttle) const {
  if (gear < 1) return gear;
  // Moves one gear per call, and coasting above the shift point holds the gear.
  if (rpm > shiftUpRPM && gear < topGear() && throttle > 0.0f) return gear + 1;
  if (rpm < shiftDownRPM && gear > 1) return gear - 1;
  return gear;
}

std::string Drivetrain::problem() const {
  if (torqueCurve.empty()) return "torqueCurve is empty";
  for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
    if (torqueCurve[i].x <= torqueCurve[i - 1].x) return "torqueCurve rpm must rise from point to point";
  }
  if (gearRatios.empty()) return "gearRatios is empty";
  for (float r : gearRatios) {
    if (r <= 0.0f) return "gearRatios must be positive";
  }
  if (reverseRatio <= 0.0f || finalDrive <= 0.0f) return "reverseRatio and finalDrive must be positive";
  if (idleRPM <= 0.0f || maxRPM <= idleRPM) return "maxRPM must lie above a positive idleRPM";
  if (shiftDownRPM >= shiftUpRPM) return "shiftDownRPM must lie below shiftUpRPM";
  // After an upshift the engine must land above the downshift point, or the box hunts.
  for (std::size_t i = 1; i < gearRatios.size(); ++i) {
    // The ratios were checked positive above, so this division is sound. By default 5200 rpm in
    // first lands near 3230 in second.
    if (shiftUpRPM * gearRatios[i] / gearRatios[i - 1] <= shiftDownRPM) {
      return "gear " + std::to_string(i + 1) + " is too tall: an upshift at shiftUpRPM lands below shiftDownRPM";
    }
  }
  return "";
}

}  // namespace vehicle
