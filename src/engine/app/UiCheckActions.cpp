/*
 * Registers two script actions that check the UI as it stands when their line runs. Both answer at
 * once with done or fail and never wait, so a script has to let the UI settle in earlier lines. A
 * failure carries what was found, so that the run's error can be understood without a picture.
 */
#include "engine/app/UiCheckActions.hpp"

#include <cmath>
#include <sstream>

#include "engine/app/ScriptRunner.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutCheck.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

// The first action keeps a reference to `script`, so the runner must stay at the same address for
// as long as the action can be called.
void addUiCheckActions(ScriptRunner& script) {
  script.addAction("expect-fill", [&script](const std::string& rest, const std::vector<std::string>&) {
    std::string path;
    std::vector<std::string> tail;
    double want = 0, tolerance = 0;
    // The path may hold spaces, as only the last two words are split off: "Hud/Fuel Bar 0.5 0.05"
    // gives "Hud/Fuel Bar", 0.5 and 0.05. `tail` is indexed only after the split succeeded.
    if (!ScriptRunner::splitTrailing(rest, 2, path, tail) || !ScriptRunner::parseNumber(tail[0], want) ||
        !ScriptRunner::parseNumber(tail[1], tolerance) || tolerance < 0) {
      return ActionResult::fail("expected: expect-fill PATH VALUE TOLERANCE");
    }
    std::string why;
    GameObject* object = script.resolveControl(path, why);
    if (!object) return ActionResult::fail(why);
    auto* image = object->getComponent<Image>();
    if (!image) return ActionResult::fail("'" + object->path() + "' has no image");
    // The bound is inclusive, and a NaN fill compares false and so fails.
    if (std::fabs(image->fillAmount - want) <= tolerance) return ActionResult::done();
    std::ostringstream found;
    found << "its fill is " << image->fillAmount;
    return ActionResult::fail(found.str());
  });
  script.addAction("expect-layout", [](const std::string&, const std::vector<std::string>& args) {
    if (!args.empty()) return ActionResult::fail("expected: expect-layout");
    UiSystem* ui = UiSystem::current();
    if (!ui) return ActionResult::fail("there is no UI in this run");
    // Without drawing there is no screen of the run's size and no font to measure texts with.
    Graphics* graphics = Graphics::current();
    if (!graphics || !graphics->canvas()) return ActionResult::fail("nothing is drawn in this run, so there is no screen to check");
    const auto faults = LayoutCheck::faults(*ui, graphics->canvas());
    if (faults.empty()) return ActionResult::done();
    std::string all = std::to_string(faults.size()) + " layout fault" + (faults.size() == 1 ? "" : "s") + " at " +
                      std::to_string(std::lround(ui->canvasSize().x)) + "x" +
                      std::to_string(std::lround(ui->canvasSize().y)) + " units:";
    // Lists every fault, so one run shows them all.
    for (const std::string& f : faults) all += "\n  " + f;
    return ActionResult::fail(all);
  });
}

}  // namespace engine
