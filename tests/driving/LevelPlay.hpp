// Playing a real level of the driving scene from a test: the car put where a player would drive
// it, the scene's objects and sounds read back.
#pragma once
#include <glm/gtc/quaternion.hpp>

#include "DrivingScene.hpp"
#include "driving/GamePlay.hpp"
#include "driving/Player.hpp"
#include "driving/parking.hpp"
#include "engine/sound/AudioSource.hpp"
#include "vehicle/CarController.hpp"

namespace driving_test {

class LevelPlay : public DrivingScene {
 protected:
  void play(int level, std::vector<std::pair<std::string, int>> keys = {}) {
    keys.push_back({"CurrentLevel", level});
    open(keys);
  }
  GamePlay& gp() { return GamePlay::GP.require(); }
  engine::GameObject& carObject() { return object("PlayerCar(Clone)"); }
  vehicle::CarController& car() { return carObject().requireComponent<vehicle::CarController>(); }
  Player& player() { return carObject().requireComponent<Player>(); }
  parking& bays() { return parking::instance.require(); }
  float gauge() { return bays().PI->fillAmount; }
  // Puts the car standing still at a point of the ground, facing `yaw` degrees from +z.
  void placeCar(glm::vec3 at, float yaw) { car().Respawn(at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0))); }
  // Square in the middle of the level's current bay, facing along it.
  void parkInCurrentBay() {
    engine::GameObject& bay = object("TotalParkings").child(0);
    car().Respawn(bay.position(), bay.rotation());
  }
  bool playing(const std::string& sound) { return object(sound).requireComponent<engine::AudioSource>().isPlaying(); }
  // Frames until `done` holds; false after `limit`.
  template <class F>
  bool until(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
};

}  // namespace driving_test
