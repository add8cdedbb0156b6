// The settings panel of the menus: restores the stored settings when its screen starts and
// stores the player's changes; the shadow buttons switch its camera only when asked to.
#pragma once
#include "driving/DisplaySettings.hpp"

class GameSetting : public DisplaySettings {
 public:
  engine::Ref<engine::GameObject> cameraaaa;
  bool shadowcheck = false;

  void start() override;
  void SteeringMoveSpeed();

  static void describe(engine::TypeRegistry& types);

 protected:
  engine::Camera* shadowCamera() override;
};
