// The dashboard gear button: a press (or ChangeGear) switches the player's car between drive
// and reverse; the images "Gear_D" and "Gear_R" show the gear engaged, lit or unlit. Depends on
// the car controller and the engine's UI images.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class GearButton : public engine::Component, public engine::PointerTarget {
 public:
  // The dashboard's button: the last to start.
  static engine::Ref<GearButton> instance;

  std::string driveOn = "hud_gear_d_on", driveOff = "hud_gear_d_off";
  std::string reverseOn = "hud_gear_r_on", reverseOff = "hud_gear_r_off";
  // Found by name when the scene starts unless the scene sets them.
  engine::Ref<engine::Image> gearD, gearR;

  void start() override;
  void update() override;
  void ChangeGear();  // drive <-> reverse
  void Drive();
  void Reverse();
  void pointerDown(const engine::PointerEvent&) override { ChangeGear(); }

  static void describe(engine::TypeRegistry& types);

 private:
  // Lights the indicator of the gear the player's car is going into.
  void show(bool reverse);
  int shown_ = 0;  // 1 drive, -1 reverse, 0 not yet shown
};

}  // namespace vehicle
