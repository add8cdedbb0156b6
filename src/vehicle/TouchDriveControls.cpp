// Binding and reading of the on-screen driving controls. Depends on the UI system, the
// progress store and the steering settings.
#include "vehicle/TouchDriveControls.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "vehicle/SteeringSettings.hpp"

namespace vehicle {

engine::Ref<TouchDriveControls> TouchDriveControls::instance;

namespace {

// Object names of the two layouts: gas, brake, left, right, wheel.
const char* const layout0[] = {"Gas", "Brake", "Left", "Right", "Steering Wheel"};
const char* const layout1[] = {"GasUI2", "BrakeUI2", "LeftUI2", "RightUI2", "Steering Wheel UI2"};

const char* const* layoutNames(int layout) {
  if (layout == 0) return layout0;
  if (layout == 1) return layout1;
  return nullptr;
}

bool held(const engine::Ref<engine::GameObject>& control) {
  engine::GameObject* o = control.get();
  engine::UiSystem* ui = engine::UiSystem::current();
  return o && ui && o->activeInHierarchy() && ui->isHeld(*o);
}

void showIfNeeded(const engine::Ref<engine::GameObject>& control, bool show) {
  if (engine::GameObject* o = control.get(); o && o->activeSelf() != show) o->setActive(show);
}

}  // namespace

void TouchDriveControls::awake() {
  instance = engine::Ref<TouchDriveControls>::to(this);
  const int pattern = engine::prefs::getInt("UIPattern");
  const char* const* names = layoutNames(pattern);
  if (!names) return;  // any other layout binds nothing
  engine::Ref<engine::GameObject>* slots[] = {&gas, &brake, &left, &right, &steeringWheel};
  for (int i = 0; i < 5; ++i) {
    engine::GameObject& found = runtime().require(names[i]);
    *slots[i] = engine::Ref<engine::GameObject>::to(&found);
    slots[i]->setLabel(names[i]);
  }
  steeringWheel->requireComponent<SteeringWheelControl>();
  layout_ = pattern;
}

SteeringWheelControl* TouchDriveControls::wheel() const {
  engine::GameObject* o = steeringWheel.get();
  return o ? o->getComponent<SteeringWheelControl>() : nullptr;
}

void TouchDriveControls::update() { showSteeringMode(); }

// Only while the layout is on screen: the scene decides which layout shows, this which
// steering controls of it do.
void TouchDriveControls::showSteeringMode() {
  engine::GameObject* pedal = gas.get();
  if (layout_ < 0 || !pedal || !pedal->activeSelf()) return;
  const bool wheelMode = SteeringSettings::steeringWheel && !SteeringSettings::tilt;
  const bool buttonMode = !SteeringSettings::steeringWheel && !SteeringSettings::tilt;
  showIfNeeded(steeringWheel, wheelMode);
  showIfNeeded(left, buttonMode);
  showIfNeeded(right, buttonMode);
}

DriveInput TouchDriveControls::input() const {
  DriveInput d;
  if (layout_ < 0) return d;
  d.throttle = held(gas) ? 1.0f : 0.0f;
  d.brake = held(brake) ? 1.0f : 0.0f;
  if (SteeringSettings::tilt) return d;  // tilt comes from the device
  if (SteeringSettings::steeringWheel) {
    SteeringWheelControl* w = wheel();
    if (w && w->gameObject().activeInHierarchy()) d.steer = w->value();
  } else {
    d.steer = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
  }
  return d;
}

void TouchDriveControls::describe(engine::TypeRegistry& types) {
  types.add<TouchDriveControls>("TouchDriveControls");
}

}  // namespace vehicle
