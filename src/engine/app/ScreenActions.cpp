/*
 * Registers the script actions that touch, inspect and photograph the screen. Each is a lambda
 * that checks its own arguments and answers with an ActionResult, whose failure text the runner
 * reports with the line's position. Taps, drags and the back key go into UiSystem as input, the
 * control checks find their object through ScriptRunner::resolveControl, and the picture actions
 * ask Graphics once a frame has run. Only a drag spans frames: it hands back a condition that the
 * runner asks again before each one.
 */
#include "engine/app/ScreenActions.hpp"

#include <cmath>
#include <memory>

#include "engine/app/ScriptRunner.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {
long long nextFinger = 1000;  // script fingers never collide with real touch ids of a run
constexpr double maxCoordinate = 1e5;  // reference units: far off any screen, and whole pixels fit an int
}

// The lambdas keep references to script, ui and graphics, so all three must outlive the last line
// run. Call this before the script is parsed, since parsing refuses an action name it does not
// know.
void addScreenActions(ScriptRunner& script, UiSystem& ui, Graphics& graphics) {
  script.addAction("tap", [&ui](const std::string&, const std::vector<std::string>& args) {
    double x = 0, y = 0;
    if (args.size() != 2 || !ScriptRunner::parseNumber(args[0], x) || !ScriptRunner::parseNumber(args[1], y)) {
      return ActionResult::fail("expected: tap X Y");
    }
    // Taps and drags draw from one counter, so no gesture reuses an earlier finger's id: the first
    // gets 1000, the next 1001.
    const long long finger = nextFinger++;
    const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
    ui.pointerDown(finger, at);
    ui.pointerUp(finger, at);
    return ActionResult::done();
  });
  script.addAction("drag", [&ui, &script](const std::string&, const std::vector<std::string>& args) {
    double v[5];
    if (args.size() != 5 || !ScriptRunner::parseSeconds(args[4], v[4])) {
      return ActionResult::fail("expected: drag X1 Y1 X2 Y2 SECONDS");
    }
    for (int i = 0; i < 4; ++i) {
      if (!ScriptRunner::parseNumber(args[static_cast<std::size_t>(i)], v[i])) {
        return ActionResult::fail("expected: drag X1 Y1 X2 Y2 SECONDS");
      }
    }
    const glm::vec2 from(static_cast<float>(v[0]), static_cast<float>(v[1]));
    const glm::vec2 to(static_cast<float>(v[2]), static_cast<float>(v[3]));
    // At least one step: a drag of 0 seconds gives 0 frames, and steps is a divisor below.
    const long steps = std::max(1L, script.framesFor(v[4]));
    const long long finger = nextFinger++;
    ui.pointerDown(finger, from);
    const double start = script.clock();
    // One move before each frame, to where the finger is at that frame's end in game time; the
    // finger lifts at the end point after the last frame.
    return ActionResult::waitUntil(
        [&ui, &script, start, steps, from, to, finger] {
          // Counted in nominal frames since the press. A drag of 0.5 s at 1/60 s has 30 steps: the
          // first call gives step 1 and t = 1/30, the thirtieth gives t = 1.
          const double step = (script.clock() + script.comingFrame() - start) / script.frameSeconds();
          // A long frame can overshoot the last step; the clamp holds the finger at the end point.
          const float t = static_cast<float>(std::min(1.0, step / static_cast<double>(steps)));
          ui.pointerMove(finger, from + (to - from) * t);
          // Step 30 of 30 must still answer false, so that its frame runs with the finger at the
          // end point. The half step keeps rounding in the clock from deciding this; the lift
          // comes at step 31.
          if (step < static_cast<double>(steps) + 0.5) return false;
          ui.pointerUp(finger, to);
          return true;
        },
        steps + 2, "the drag did not finish");
  });
  script.addAction("expect-text", [&script](const std::string& rest, const std::vector<std::string>&) {
    // The first space ends the path, so the path holds none while the text may: "Score 12 of 20"
    // expects "12 of 20" on Score.
    const auto gap = rest.find(' ');
    if (gap == std::string::npos) return ActionResult::fail("expected: expect-text PATH TEXT");
    std::string why;
    GameObject* o = script.resolveControl(rest.substr(0, gap), why);
    if (!o) return ActionResult::fail(why);
    auto* text = o->getComponent<Text>();
    if (!text) return ActionResult::fail("'" + o->path() + "' shows no text");
    const std::string wanted = rest.substr(gap + 1);
    if (text->text != wanted) return ActionResult::fail("'" + o->path() + "' shows \"" + text->text + "\"");
    return ActionResult::done();
  });
  script.addAction("expect-interactable", [&script](const std::string& rest, const std::vector<std::string>&) {
    std::string path;
    std::vector<std::string> flag;
    // The flag is taken from the end of the line, so here the path may contain spaces.
    if (!ScriptRunner::splitTrailing(rest, 1, path, flag) || (flag[0] != "true" && flag[0] != "false")) {
      return ActionResult::fail("expected: expect-interactable PATH true|false");
    }
    std::string why;
    GameObject* o = script.resolveControl(path, why);
    if (!o) return ActionResult::fail(why);
    auto* button = o->getComponent<Button>();
    if (!button) return ActionResult::fail("'" + o->path() + "' is not a button");
    if (button->interactable != (flag[0] == "true")) {
      return ActionResult::fail("'" + o->path() + "' is " + (button->interactable ? "" : "not ") + "interactable");
    }
    return ActionResult::done();
  });
  script.addAction("back", [&ui](const std::string&, const std::vector<std::string>& args) {
    if (!args.empty()) return ActionResult::fail("expected: back");
    if (!ui.keyPressed(SDLK_ESCAPE, false)) return ActionResult::fail("nothing on the screen answers the back key");
    return ActionResult::done();
  });
  // Before the first frame there is no picture yet: a check would compare against a blank buffer.
  auto noFrameYet = [&script] { return script.runtime().time().frameCount == 0; };
  // A string literal lives as long as the program, so the lambdas can copy this pointer and use it
  // after this function has returned.
  const char* const runAFrame = "no frame has been drawn yet (wait or run frames first)";
  script.addAction("screenshot", [&graphics, noFrameYet, runAFrame](const std::string& rest, const std::vector<std::string>&) {
    if (rest.empty()) return ActionResult::fail("expected: screenshot FILE");
    if (noFrameYet()) return ActionResult::fail(runAFrame);
    std::string error;
    if (!graphics.screenshot(rest, error)) return ActionResult::fail(error);
    return ActionResult::done();
  });
  script.addAction("expect-pixel", [&graphics, &ui, noFrameYet, runAFrame](const std::string&,
                                                                            const std::vector<std::string>& args) {
    double v[6];
    if (args.size() != 6) return ActionResult::fail("expected: expect-pixel X Y R G B TOLERANCE");
    if (noFrameYet()) return ActionResult::fail(runAFrame);
    for (int i = 0; i < 6; ++i) {
      if (!ScriptRunner::parseNumber(args[static_cast<std::size_t>(i)], v[i])) {
        return ActionResult::fail("expected: expect-pixel X Y R G B TOLERANCE");
      }
    }
    // Must come before the casts to int below: converting a value outside int's range is
    // undefined.
    if (std::fabs(v[0]) > maxCoordinate || std::fabs(v[1]) > maxCoordinate) {
      return ActionResult::fail("the pixel is outside any screen");
    }
    const glm::vec2 at = ui.toPixels(glm::vec2(static_cast<float>(v[0]), static_cast<float>(v[1])));
    glm::u8vec4 found;
    std::string error;
    if (!graphics.pixel(static_cast<int>(at.x), static_cast<int>(at.y), found, error)) return ActionResult::fail(error);
    for (int c = 0; c < 3; ++c) {
      // The tolerance is inclusive and applies to each channel alone: with 190 wanted and 10
      // allowed, 200 passes and 201 fails. Alpha is not compared.
      if (std::abs(static_cast<double>(found[c]) - v[2 + c]) > v[5]) {
        return ActionResult::fail("found " + std::to_string(found.r) + " " + std::to_string(found.g) + " " +
                                  std::to_string(found.b));
      }
    }
    return ActionResult::done();
  });
}

}  // namespace engine
