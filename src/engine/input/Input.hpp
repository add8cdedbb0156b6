// Held keys, game-controller axes and buttons, and the accelerometer, as of this frame.
// The app feeds SDL's events in; driving code reads the state.
#pragma once
#include <set>

#include <SDL.h>
#include <glm/vec3.hpp>

namespace engine {

class Input {
 public:
  static Input& current();

  void handle(const SDL_Event& event);
  // Lets go of everything: focus lost, app sent to the background.
  void releaseAll();
  // How many times everything was let go; a running level pauses when it sees a new one.
  unsigned releases() const { return releases_; }

  // Held now, or pressed since the frame began: a tap shorter than a frame still counts once.
  bool keyHeld(SDL_Scancode key) const { return !captured_ && (keys_.count(key) > 0 || tapped_.count(key) > 0); }
  // −1..1 with a dead zone; 0 when no controller is attached.
  float axis(SDL_GameControllerAxis axis) const;
  bool buttonHeld(SDL_GameControllerButton button) const {
    return !captured_ && (buttons_.count(button) > 0 || tappedButtons_.count(button) > 0);
  }
  bool hasAccelerometer() const { return accelerometer_ != nullptr; }
  glm::vec3 acceleration() const { return captured_ ? glm::vec3(0.0f) : acceleration_; }

  // While an overlay holds the screen (a full-screen ad) the game reads nothing held.
  void setCaptured(bool captured) { captured_ = captured; }
  bool captured() const { return captured_; }

  // The frame's game code has read the input: presses from now on belong to the next frame.
  void endFrame();

  // Opens controllers and the accelerometer where the device has them.
  void openDevices();
  // For scripts and tests: as if the key were pressed or let go.
  void setKey(SDL_Scancode key, bool held);

 private:
  std::set<int> keys_;
  std::set<int> buttons_;
  std::set<int> tapped_, tappedButtons_;  // went down since the frame began
  float axes_[SDL_CONTROLLER_AXIS_MAX] = {};
  SDL_GameController* controller_ = nullptr;
  SDL_Sensor* accelerometer_ = nullptr;
  glm::vec3 acceleration_{0.0f};
  unsigned releases_ = 0;
  bool captured_ = false;
};

}  // namespace engine
