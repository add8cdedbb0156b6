/*
 * Turns SDL events into state that game code can poll. handle() updates the held sets, axes and
 * acceleration, the getters read them, and endFrame() then forgets the taps of that frame. It must
 * run after the game has read the input, or short presses would be lost. While captured, the
 * getters report nothing held, but events still update the state underneath.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Input& Input::current() {
  static Input input;
  return input;
}

void Input::openDevices() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) SDL_InitSubSystem(SDL_INIT_SENSOR);
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  }
}

void Input::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        keys_.insert(e.key.keysym.scancode);
        tapped_.insert(e.key.keysym.scancode);
      }
      break;
    case SDL_KEYUP:
      keys_.erase(e.key.keysym.scancode);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // SDL's removal event carries an instance id, while the added event carries a device index,
      // so the open controller is compared through its joystick.
      if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        buttons_.clear();
        tappedButtons_.clear();
        for (float& a : axes_) a = 0.0f;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL axes run from -32768 to 32767, so the far negative end lands just below -1; axis()
      // clamps it.
      if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) axes_[e.caxis.axis] = e.caxis.value / 32767.0f;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      buttons_.insert(e.cbutton.button);
      tappedButtons_.insert(e.cbutton.button);
      break;
    case SDL_CONTROLLERBUTTONUP:
      buttons_.erase(e.cbutton.button);
      break;
    case SDL_SENSORUPDATE:
      if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
        acceleration_ = {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]};
      }
      break;
    default:
      break;
  }
}

void Input::endFrame() {
  tapped_.clear();
  tappedButtons_.clear();
}

void Input::releaseAll() {
  keys_.clear();
  buttons_.clear();
  endFrame();
  ++releases_;
}

float Input::axis(SDL_GameControllerAxis which) const {
  if (captured_ || which < 0 || which >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
  const float v = axes_[which];
  constexpr float deadZone = 0.15f;
  if (std::fabs(v) < deadZone) return 0.0f;
  // The range beyond the dead zone is stretched back to 0..1, so output grows from zero without a
  // jump: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The sign is put back last.
  return std::clamp((std::fabs(v) - deadZone) / (1.0f - deadZone), 0.0f, 1.0f) * (v < 0 ? -1.0f : 1.0f);
}

void Input::setKey(SDL_Scancode key, bool held) {
  if (held) {
    keys_.insert(key);
  } else {
    keys_.erase(key);
  }
}

}  // namespace engine
