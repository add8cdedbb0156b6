// The on-screen driving controls of the HUD: binds the pedals, the steer buttons and the wheel
// of the stored control layout ("UIPattern") by object name when it wakes, shows the steering
// controls of the current steering mode, and reads them for the car. Depends on the engine's
// UI (fingers held on controls), the progress store and the steering settings.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "vehicle/DriveInput.hpp"
#include "vehicle/SteeringWheelControl.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class TouchDriveControls : public engine::Component {
 public:
  // The controls of the live HUD: the last to wake.
  static engine::Ref<TouchDriveControls> instance;

  engine::Ref<engine::GameObject> gas, brake, left, right, steeringWheel;

  void awake() override;
  void update() override;

  // The layout bound (0 or 1), or -1 when "UIPattern" named neither and nothing was bound.
  int boundLayout() const { return layout_; }
  SteeringWheelControl* wheel() const;
  // The pedals and steering as the fingers hold them now.
  DriveInput input() const;

  static void describe(engine::TypeRegistry& types);

 private:
  void showSteeringMode();
  int layout_ = -1;
};

}  // namespace vehicle
