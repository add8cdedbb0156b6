// The driving script actions. Depends on the script runner, the UI system, the touch controls
// and the car controller.
#include "DrivingScriptActions.hpp"

#include <cstdio>
#include <map>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/ScriptRunner.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "vehicle/CameraRig.hpp"
#include "vehicle/CarController.hpp"
#include "vehicle/SteeringWheelControl.hpp"
#include "vehicle/TouchDriveControls.hpp"

namespace vehicle {

namespace {

using engine::ActionResult;
using engine::GameObject;
using engine::ScriptRunner;

// One finger per control a script holds; far above the ids of real touches and script taps.
class Fingers {
 public:
  // Keeps a reference, so the script has to outlive this object.
  explicit Fingers(ScriptRunner& script) : script_(script) {}

  // Puts a finger on the middle of the control; empty on success, else why not.
  std::string press(const std::string& name) {
    engine::UiSystem* ui = engine::UiSystem::current();
    if (!ui) return "there is no UI in this run";
    std::string why;
    GameObject* control = script_.resolveControl(name, why);
    if (!control) return why;
    auto* placed = control->getComponent<engine::RectTransform>();
    if (!placed) return "'" + control->path() + "' is not on the screen (no RectTransform)";
    // Fingers are filed under the name as the script wrote it, so a release must spell it the same
    // way. A second press would otherwise overwrite the first entry and leave its finger down for
    // good.
    if (held_.count(name)) return "'" + name + "' is already held";
    // The rectangle is read right after a layout, so that the middle matches where the control is
    // now.
    ui->layout();
    const engine::gfx::Rect& r = placed->rect();
    const glm::vec2 middle(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    // The number is used up even if the press fails, so no two presses share an id.
    const long long finger = next_++;
    ui->pointerDown(finger, middle);
    // pointerDown does not tell who took the finger. Asking the control itself catches another
    // element lying on top.
    if (!ui->isHeld(*control)) {
      // Lifted far from everything, so that whatever did take the finger does not see a click end
      // on it.
      ui->pointerUp(finger, offScreen);
      return "'" + control->path() + "' does not take a finger at its middle (covered or not a control)";
    }
    held_[name] = {finger, middle};
    return "";
  }

  // Lifts the finger put down under this name. With no such finger it falls back to letting go of
  // a steering wheel, because steer turns the wheel without using one.
  std::string release(const std::string& name) {
    engine::UiSystem* ui = engine::UiSystem::current();
    auto it = held_.find(name);
    if (it != held_.end()) {
      // Goes up where it went down. If the UI has gone the entry is still erased, so the name can
      // be pressed again later.
      if (ui) ui->pointerUp(it->second.finger, it->second.at);
      held_.erase(it);
      return "";
    }
    std::string why;
    GameObject* control = script_.resolveControl(name, why);
    if (auto* wheel = control ? control->getComponent<SteeringWheelControl>() : nullptr) {
      wheel->release();
      return "";
    }
    return control ? "'" + name + "' is not held" : why;
  }

 private:
  struct Held {
    long long finger;
    glm::vec2 at;
  };
  // A million units out on both axes, beyond any real layout.
  static constexpr glm::vec2 offScreen{-1.0e6f, -1.0e6f};
  ScriptRunner& script_;
  std::map<std::string, Held> held_;
  // Too large for a signed 32-bit integer, hence long long.
  long long next_ = 4'000'000'000LL;
};

}  // namespace

// Press, release and hold share one Fingers, so release can lift what press put down. The shared
// pointer in their closures keeps it alive after this function returns, while the script is
// captured by reference.
void addDrivingScriptActions(ScriptRunner& script) {
  auto fingers = std::make_shared<Fingers>(script);
  script.addAction("press", [fingers](const std::string& rest, const std::vector<std::string>&) {
    if (rest.empty()) return ActionResult::fail("expected: press CONTROL");
    const std::string why = fingers->press(rest);
    return why.empty() ? ActionResult::done() : ActionResult::fail(why);
  });
  script.addAction("release", [fingers](const std::string& rest, const std::vector<std::string>&) {
    if (rest.empty()) return ActionResult::fail("expected: release CONTROL");
    const std::string why = fingers->release(rest);
    return why.empty() ? ActionResult::done() : ActionResult::fail(why);
  });
  script.addAction("hold", [fingers, &script](const std::string& rest, const std::vector<std::string>&) {
    std::string name;
    std::vector<std::string> tail;
    double seconds = 0;
    // Splits one word off the end, so a control name may contain spaces: "Gas Pedal 1.5" gives the
    // name "Gas Pedal" and the tail "1.5". The order of the tests matters, as tail[0] exists only
    // after a successful split.
    if (!ScriptRunner::splitTrailing(rest, 1, name, tail) || !ScriptRunner::parseNumber(tail[0], seconds) || seconds < 0) {
      return ActionResult::fail("expected: hold CONTROL SECONDS");
    }
    if (const std::string why = fingers->press(name); !why.empty()) return ActionResult::fail(why);
    // Returns at once and lifts the finger in the callback when the wait is over. The name is
    // captured by copy because the local is gone by then.
    return ActionResult::waitFrames(script.framesFor(seconds), [fingers, name] { fingers->release(name); });
  });
  // Sets the wheel's angle directly, with no finger involved, so a later release of the wheel's
  // name takes the fallback in Fingers::release. A hidden wheel is refused rather than turned
  // unseen.
  script.addAction("steer", [](const std::string&, const std::vector<std::string>& args) {
    double degrees = 0;
    if (args.size() != 1 || !ScriptRunner::parseNumber(args[0], degrees)) return ActionResult::fail("expected: steer DEGREES");
    TouchDriveControls* controls = TouchDriveControls::instance.get();
    SteeringWheelControl* wheel = controls ? controls->wheel() : nullptr;
    if (!wheel) return ActionResult::fail("no on-screen steering wheel is bound");
    if (!wheel->gameObject().activeInHierarchy()) {
      return ActionResult::fail("the steering wheel '" + wheel->gameObject().path() + "' is hidden (not in wheel mode)");
    }
    wheel->holdAt(static_cast<float>(degrees));
    return ActionResult::done();
  });
  // Prints one line: the path as given, x, y, z, heading and speed. An object without a
  // CarController gets speed 0.00, so the number of fields stays fixed.
  script.addAction("pose", [&script](const std::string& rest, const std::vector<std::string>&) {
    if (rest.empty()) return ActionResult::fail("expected: pose PATH");
    std::string why;
    GameObject* o = script.resolveControl(rest, why);
    if (!o) return ActionResult::fail(why);
    const glm::vec3 p = o->position();
    const auto* car = o->getComponent<CarController>();
    std::printf("pose %s %.3f %.3f %.3f %.2f %.2f\n", rest.c_str(), p.x, p.y, p.z, rig::heading(*o),
                car ? car->speed() : 0.0f);
    // Flushed so that a program reading through a pipe gets the pose while the script is still
    // running.
    std::fflush(stdout);
    return ActionResult::done();
  });
  script.addAction("teleport", [&script](const std::string& rest, const std::vector<std::string>&) {
    std::string path;
    std::vector<std::string> tail;
    double v[4];
    bool ok = ScriptRunner::splitTrailing(rest, 4, path, tail);
    // Stops at the first word that is not a number; v is read further down only if all four were
    // parsed.
    for (int i = 0; ok && i < 4; ++i) ok = ScriptRunner::parseNumber(tail[static_cast<std::size_t>(i)], v[i]);
    if (!ok) return ActionResult::fail("expected: teleport PATH X Y Z YAW");
    std::string why;
    GameObject* o = script.resolveControl(path, why);
    if (!o) return ActionResult::fail(why);
    auto* car = o->getComponent<CarController>();
    if (!car) return ActionResult::fail("'" + o->path() + "' is not a car (no CarController)");
    const glm::vec3 at(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    // For "teleport Car 1 0 5 90" the car goes to (1, 0, 5), turned 90 degrees about the vertical
    // axis. Yaw is given in degrees and angleAxis takes radians, hence the conversion.
    car->Respawn(at, glm::angleAxis(glm::radians(static_cast<float>(v[3])), glm::vec3(0, 1, 0)));
    return ActionResult::done();
  });
}

}  // namespace vehicle
