// What the driver asks of the car in one physics step, and where it comes from: keyboard, game
// controller and the phone's tilt. The on-screen controls add theirs (TouchDriveControls).
// Depends on the engine's input state and the steering settings.
#pragma once

namespace vehicle {

struct DriveInput {
  float throttle = 0.0f;  // 0..1
  float brake = 0.0f;     // 0..1
  float steer = 0.0f;     // -1 full left .. 1 full right
  bool gearToggle = false;  // a drive/reverse toggle held this step (key R, controller Y)
  bool forwardKey = false, backKey = false;  // the keyboard's ↑/W and ↓/S, whatever they do now

  // Pedals take the harder press; steering the larger deflection, so sources never cancel.
  DriveInput merged(const DriveInput& other) const;
};

// Arrows and WASD, space to brake; left stick and triggers; tilt when SteeringSettings::tilt.
// In reverse the keyboard's keys swap, as in driving games: ↓/S drives backwards, ↑/W brakes.
DriveInput deviceInput(bool reversing = false);

// Steering from the accelerometer reading of a phone held in landscape either way round: the
// tilt about the screen's normal, in proportion up to full lock at `fullLockDegrees`.
float tiltSteer(float alongLongEdge, float acrossShortEdge, float fullLockDegrees);

}  // namespace vehicle
