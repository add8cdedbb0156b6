// The on-screen controls: which layout binds by the stored "UIPattern", the steering controls
// shown for each steering mode, the wheel under a finger, the gear button and its indicators,
// and the keyboard's gear key.
#include "DrivingWorld.hpp"

#include "engine/ui/Image.hpp"
#include "vehicle/GearButton.hpp"
#include "vehicle/SteeringWheelControl.hpp"
#include "vehicle/TouchDriveControls.hpp"

using namespace vehicle_test;
using vehicle::GearButton;
using vehicle::SteeringWheelControl;
using vehicle::TouchDriveControls;

namespace {

TouchDriveControls& controls(DrivingWorld& w) { return w.object("Canvas").requireComponent<TouchDriveControls>(); }
// The reference is to the Image's own sprite field, so each call compares what the indicator shows
// at that moment.
const std::string& sprite(DrivingWorld& w, const char* name) { return w.object(name).requireComponent<engine::Image>().sprite; }

}  // namespace

TEST(Controls, TheStoredLayoutChoosesWhichControlsBind) {
  struct Case {
    int pattern;
    const char* gas;  // nullptr: nothing bound
    const char* wheel;
  };
  // Patterns 0 and 1 each name a pedal and a wheel of their own; 2 matches no layout, so nothing
  // may bind and boundLayout() has to be -1.
  const Case cases[] = {{0, "Gas", "Steering Wheel"}, {1, "GasUI2", "Steering Wheel UI2"}, {2, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The pattern goes in through the world's options, so each row builds a new world rather than
    // changing a running one.
    WorldOptions o;
    o.uiPattern = c.pattern;
    DrivingWorld w(o);
    TouchDriveControls& t = controls(w);
    // The static instance has to be this row's component, not one left from the world of the row
    // before.
    EXPECT_EQ(TouchDriveControls::instance.get(), &t);
    if (!c.gas) {
      EXPECT_EQ(t.boundLayout(), -1);
      EXPECT_FALSE(t.gas);
      EXPECT_EQ(t.wheel(), nullptr);
      // Both layouts' pedals are pressed, so a throttle still at 0 after a second shows that
      // neither reaches the car.
      w.press("Gas");
      w.press("GasUI2");
      w.seconds(1.0);
      EXPECT_EQ(w.car().input().throttle, 0.0f) << "no control drives";
      continue;
    }
    EXPECT_EQ(t.boundLayout(), c.pattern);
    EXPECT_EQ(t.gas->name(), c.gas);
    EXPECT_EQ(t.wheel()->gameObject().name(), c.wheel);
    const char* other = c.pattern == 0 ? "GasUI2" : "Gas";
    // The unbound pedal goes first: once the bound one is down the throttle is 1 anyway, and a
    // wrongly bound second pedal would not show.
    w.press(other);
    w.seconds(0.2);
    EXPECT_EQ(w.car().input().throttle, 0.0f) << "the other layout's pedal is not bound";
    w.press(c.gas);
    w.seconds(0.2);
    EXPECT_EQ(w.car().input().throttle, 1.0f) << "the pedal answers on press, before any release";
  }
}

TEST(Controls, EachSteeringModeShowsItsOwnSteeringControls) {
  DrivingWorld w;
  struct Case {
    bool tilt, wheel;
    bool wheelShown, buttonsShown;
  };
  // With tilt off, the second flag chooses between the wheel and the Left and Right buttons; with
  // tilt on, neither is shown. The pedal stays in all three modes.
  const Case cases[] = {{false, true, true, false}, {false, false, false, true}, {true, false, false, false}};
  for (const Case& c : cases) {
    // The settings are static, so one world can serve every row; the frame that follows gives the
    // controls a chance to apply them before find() looks for what is shown.
    vehicle::SteeringSettings::tilt = c.tilt;
    vehicle::SteeringSettings::steeringWheel = c.wheel;
    w.frames(1);
    EXPECT_EQ(w.runtime->find("Steering Wheel") != nullptr, c.wheelShown) << c.tilt << c.wheel;
    EXPECT_EQ(w.runtime->find("Left") != nullptr, c.buttonsShown) << c.tilt << c.wheel;
    EXPECT_EQ(w.runtime->find("Right") != nullptr, c.buttonsShown) << c.tilt << c.wheel;
    EXPECT_NE(w.runtime->find("Gas"), nullptr);
  }
  // A layout the scene has hidden stays hidden.
  w.object("Gas").setActive(false);
  // The last row left tilt on, which hides the wheel by itself. Wheel mode would bring it back, so
  // its absence now comes from the hidden pedal.
  vehicle::SteeringSettings::tilt = false;
  vehicle::SteeringSettings::steeringWheel = true;
  w.frames(1);
  EXPECT_EQ(w.runtime->find("Steering Wheel"), nullptr);
}

TEST(Controls, TheWheelTurnsWithTheFingerAndReturnsToTheMiddleWhenLetGo) {
  DrivingWorld w;
  auto& wheel = w.object("Steering Wheel").requireComponent<SteeringWheelControl>();
  w.ui->layout();
  // The wheel's middle is at (430, 586): a finger from twelve o'clock round to three o'clock.
  const glm::vec2 middle(430, 586);
  // Screen y grows downward, so (0, -90) is twelve o'clock and clockwise counts as positive. The
  // two moves turn 45 degrees each, 90 in all, and a value of 0.5 there puts full lock at 180.
  w.ui->pointerDown(3, middle + glm::vec2(0, -90));
  w.ui->pointerMove(3, middle + glm::vec2(64, -64));
  w.ui->pointerMove(3, middle + glm::vec2(90, 0));
  EXPECT_NEAR(wheel.angle(), 90.0f, 0.5f);
  EXPECT_NEAR(wheel.value(), 0.5f, 0.01f);
  // Three more quarter turns bring the finger to 360 degrees in all, well past the lock. Each move
  // stays under half a turn, so its direction is never ambiguous.
  w.ui->pointerMove(3, middle + glm::vec2(0, 90));
  w.ui->pointerMove(3, middle + glm::vec2(-90, 0));
  w.ui->pointerMove(3, middle + glm::vec2(0, -90));
  EXPECT_FLOAT_EQ(wheel.angle(), wheel.maxAngle) << "stops at full lock, however far the finger goes";
  w.seconds(1.0);
  EXPECT_FLOAT_EQ(wheel.angle(), wheel.maxAngle) << "held, it stays";
  EXPECT_GT(w.car().steeringAngle(), 0.9f * w.car().maxSteerAngle) << "full right";
  w.ui->pointerUp(3, middle + glm::vec2(0, -90));
  // A quarter of a second takes off a quarter of returnSpeed. Half a second later the angle must
  // be exactly 0, so the return has to stop at the middle and not swing past it.
  w.seconds(0.25);
  EXPECT_NEAR(wheel.angle(), wheel.maxAngle - 0.25f * wheel.returnSpeed, 1.0f) << "returning at its own speed";
  w.seconds(0.5);
  EXPECT_EQ(wheel.angle(), 0.0f);
  // The car's own steering angle lags behind the wheel, so it gets more time before it is compared
  // with 0.
  w.seconds(0.5);
  EXPECT_EQ(w.car().steeringAngle(), 0.0f);
}

TEST(Controls, TheDrawnWheelTurnsWithTheSteeringKeysWithoutSteeringItself) {
  DrivingWorld w;
  auto& wheel = w.object("Steering Wheel").requireComponent<SteeringWheelControl>();
  auto& keys = engine::Input::current();
  keys.setKey(SDL_SCANCODE_RIGHT, true);
  w.seconds(1.0);
  // Two angles are kept apart here: angle() is what a finger has turned, shownAngle() is what is
  // drawn. The keys may move the second but must leave the first at 0.
  EXPECT_FLOAT_EQ(wheel.shownAngle(), wheel.maxAngle) << "the right arrow turns the drawn wheel to full lock";
  EXPECT_EQ(wheel.angle(), 0.0f) << "no finger is on it";
  EXPECT_GT(w.car().steeringAngle(), 0.9f * w.car().maxSteerAngle) << "the key steers the car";
  keys.setKey(SDL_SCANCODE_RIGHT, false);
  // Right goes up and A goes down with no frame between, so the drawn wheel starts from full right
  // lock and heads straight for full left.
  keys.setKey(SDL_SCANCODE_A, true);
  w.seconds(0.25);
  EXPECT_NEAR(wheel.shownAngle(), wheel.maxAngle - 0.25f * wheel.returnSpeed, 1.0f) << "turning back at the wheel's speed";
  w.seconds(1.5);
  EXPECT_FLOAT_EQ(wheel.shownAngle(), -wheel.maxAngle) << "A turns it the other way";
  keys.setKey(SDL_SCANCODE_A, false);
  w.seconds(0.05);
  EXPECT_EQ(w.car().input().steer, 0.0f) << "let go, the car steers straight at once: the drawn wheel only follows";
  w.seconds(1.5);
  EXPECT_EQ(wheel.shownAngle(), 0.0f);
}

TEST(Controls, TheGearButtonSwitchesDriveAndReverseAndLightsItsIndicator) {
  DrivingWorld w;
  GearButton& button = w.object("GearButton").requireComponent<GearButton>();
  EXPECT_EQ(GearButton::instance.get(), &button);
  EXPECT_EQ(sprite(w, "Gear_D"), button.driveOn);
  EXPECT_EQ(sprite(w, "Gear_R"), button.reverseOff);
  // The steps run in order on one car, each starting from the gear the last one left: ChangeGear
  // and a press on the button toggle, while Drive and Reverse set a fixed gear, so the second
  // Drive must change nothing.
  struct Step {
    std::function<void()> act;
    int gear;
  };
  const Step steps[] = {
      {[&] { button.ChangeGear(); }, -1},
      {[&] { button.ChangeGear(); }, 1},
      {[&] { w.press("GearButton"); }, -1},  // a press acts at once, before the finger lifts
      {[&] { w.release("GearButton"); }, -1},
      {[&] { button.Drive(); }, 1},
      {[&] { button.Drive(); }, 1},
      {[&] { button.Reverse(); }, -1},
  };
  for (const Step& s : steps) {
    s.act();
    // targetGear() and both sprites are checked right after the action, with no time run by the
    // loop; gear() follows later, hence the half second before it is read at the end.
    EXPECT_EQ(w.car().targetGear(), s.gear);
    EXPECT_EQ(sprite(w, "Gear_D"), s.gear < 0 ? button.driveOff : button.driveOn);
    EXPECT_EQ(sprite(w, "Gear_R"), s.gear < 0 ? button.reverseOn : button.reverseOff);
  }
  w.seconds(0.5);
  EXPECT_EQ(w.car().gear(), -1) << "the gear has gone in";
}

TEST(Controls, TheGearKeyTogglesOncePerPressAndTheIndicatorsFollow) {
  DrivingWorld w;
  GearButton& button = w.object("GearButton").requireComponent<GearButton>();
  engine::Input::current().setKey(SDL_SCANCODE_R, true);
  w.seconds(1.0);
  EXPECT_EQ(w.car().targetGear(), -1) << "held for a second, toggled once";
  EXPECT_EQ(sprite(w, "Gear_R"), button.reverseOn);
  engine::Input::current().setKey(SDL_SCANCODE_R, false);
  // The key has to be seen up for some frames, or the second setKey would look like the same long
  // press and not toggle.
  w.frames(3);
  engine::Input::current().setKey(SDL_SCANCODE_R, true);
  w.frames(3);
  EXPECT_EQ(w.car().targetGear(), 1);
  EXPECT_EQ(sprite(w, "Gear_D"), button.driveOn);
}

TEST(Controls, TiltSteersInProportionToTheTurnOfThePhoneEitherWayRound) {
  // along and across are the two gravity readings, and steer is the expected result: the angle
  // whose tangent is along / across, divided by the lock and limited to 1 either way. For 15
  // degrees and a lock of 30 that is 0.5.
  struct Case {
    float along, across;
    float steer;
  };
  // Turning the phone the other way round flips both signs and must not change the steering. In
  // the 45-degree row only the ratio of -1 matters, not the slightly short length. The all-zero
  // row has no direction at all and must give 0, since a NaN would fail the comparison.
  const float g = 9.81f;
  const float s15 = std::sin(glm::radians(15.0f)), c15 = std::cos(glm::radians(15.0f));
  const Case cases[] = {
      {0.0f, g, 0.0f},                  // level
      {g * s15, g * c15, 0.5f},         // right side down 15 degrees: half of the 30-degree lock
      {-g * s15, -g * c15, 0.5f},       // the same, held the other way round
      {-g * 0.7f, g * 0.7f, -1.0f},     // 45 degrees left: full lock
      {0.0f, 0.0f, 0.0f},               // no reading
  };
  for (const Case& c : cases) EXPECT_NEAR(vehicle::tiltSteer(c.along, c.across, 30.0f), c.steer, 1e-3f);
}
