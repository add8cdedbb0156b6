// Keyboard, controller and tilt steering merged into one driver's input. Depends on SDL's
// scancodes through engine::Input and on the steering settings.
#include "vehicle/DriveInput.hpp"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/input/Input.hpp"
#include "vehicle/SteeringSettings.hpp"

namespace vehicle {

DriveInput DriveInput::merged(const DriveInput& other) const {
  DriveInput m;
  m.throttle = std::max(throttle, other.throttle);
  m.brake = std::max(brake, other.brake);
  m.steer = std::fabs(other.steer) > std::fabs(steer) ? other.steer : steer;
  m.gearToggle = gearToggle || other.gearToggle;
  m.forwardKey = forwardKey || other.forwardKey;
  m.backKey = backKey || other.backKey;
  return m;
}

float tiltSteer(float alongLongEdge, float acrossShortEdge, float fullLockDegrees) {
  // Held landscape, the short edge points up or down; which way tells the sign of a turn.
  const float g = std::sqrt(alongLongEdge * alongLongEdge + acrossShortEdge * acrossShortEdge);
  if (g < 1.0f) return 0.0f;  // in free fall or lying flat: no steering
  const float side = acrossShortEdge >= 0.0f ? 1.0f : -1.0f;
  const float tilted = glm::degrees(std::asin(std::clamp(alongLongEdge / g, -1.0f, 1.0f)));
  return std::clamp(tilted / std::clamp(fullLockDegrees, 1.0f, 89.0f) * side, -1.0f, 1.0f);
}

DriveInput deviceInput(bool reversing) {
  const engine::Input& in = engine::Input::current();
  auto key = [&](SDL_Scancode a, SDL_Scancode b) { return in.keyHeld(a) || in.keyHeld(b); };
  DriveInput d;
  d.forwardKey = key(SDL_SCANCODE_UP, SDL_SCANCODE_W);
  d.backKey = key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
  const bool go = reversing ? d.backKey : d.forwardKey;
  const bool stop = reversing ? d.forwardKey : d.backKey;
  d.throttle = go ? 1.0f : 0.0f;
  d.brake = stop || in.keyHeld(SDL_SCANCODE_SPACE) ? 1.0f : 0.0f;
  d.steer = (key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) - (key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f);
  d.gearToggle = in.keyHeld(SDL_SCANCODE_R) || in.buttonHeld(SDL_CONTROLLER_BUTTON_Y);

  DriveInput pad;
  pad.throttle = std::max(0.0f, in.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  pad.brake = std::max(0.0f, in.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  pad.steer = in.axis(SDL_CONTROLLER_AXIS_LEFTX);
  d = d.merged(pad);

  if (SteeringSettings::tilt && in.hasAccelerometer()) {
    DriveInput tilt;
    // SDL reports the device's natural (portrait) axes: in landscape the long edge is y.
    tilt.steer = tiltSteer(in.acceleration().y, in.acceleration().x, 30.0f);
    d = d.merged(tilt);
  }
  return d;
}

}  // namespace vehicle
