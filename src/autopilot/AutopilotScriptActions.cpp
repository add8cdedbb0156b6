// The autopilot's script actions. Depends on the script runner, the progress store, the log and
// the car controller.
#include "autopilot/AutopilotScriptActions.hpp"

#include <cstdio>
#include <memory>

#include "autopilot/Autopilot.hpp"
#include "engine/app/ScriptRunner.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"
#include "vehicle/CarController.hpp"

namespace autopilot {
namespace {

using engine::ActionResult;

// What the run started from, to report what it earned and lost.
struct Start {
  // Index of the first log line that belongs to the run; the lines before it are left out of the
  // counts.
  std::size_t logLines = 0;
  int coins = 0;
};

// Counts lines, not occurrences: a line holding the text twice adds one. When `from` is at or past
// the end of the log, the result is 0.
std::size_t countSince(std::size_t from, const char* text) {
  const auto& lines = engine::log::lines();
  std::size_t n = 0;
  for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].find(text) != std::string::npos;
  return n;
}

}  // namespace

void addAutopilotScriptActions(engine::ScriptRunner& script) {
  // Shared because the action and the wait's `finished` callback both run after this function has
  // returned: "on" writes the baseline and a later "wait" reads the same one.
  auto start = std::make_shared<Start>();
  script.addAction("autopilot", [&script, start](const std::string&, const std::vector<std::string>& args) {
    vehicle::CarController* car = vehicle::CarController::playerCar.get();
    if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      if (!car) return ActionResult::fail("there is no player's car to drive");
      Autopilot* pilot = car->gameObject().getComponent<Autopilot>();
      if (args[0] == "off") {
        if (pilot) pilot->setEnabled(false);  // no more steps of its own: the car is the player's again
        return ActionResult::done();
      }
      // Taken at each "on", even when the pilot is already driving, so a report covers only what
      // followed the latest one.
      start->logLines = engine::log::lines().size();
      start->coins = engine::prefs::getInt(progress::HighScore);
      // A pilot that is already enabled has to be restarted, since enabling it again would not be
      // a change of state.
      if (!pilot) car->gameObject().addComponent<Autopilot>();
      else if (pilot->enabled()) pilot->restart();
      else pilot->setEnabled(true);
      return ActionResult::done();
    }
    double seconds = 0;
    if (args.size() != 2 || args[0] != "wait" || !engine::ScriptRunner::parseNumber(args[1], seconds) || seconds <= 0) {
      return ActionResult::fail("expected: autopilot on|off, or autopilot wait SECONDS");
    }
    engine::Runtime& runtime = script.runtime();
    // The car and pilot are looked up afresh at each check rather than captured, as either can go
    // while the wait runs. Having no car or no pilot counts as an outcome, so the wait ends then
    // too.
    const auto outcome = [&runtime] {
      const auto* pilot = vehicle::CarController::playerCar ? vehicle::CarController::playerCar->gameObject().getComponent<Autopilot>() : nullptr;
      return runtime.find("GameComplete") || runtime.find("GameOver") || !pilot || pilot->stopped();
    };
    ActionResult wait = ActionResult::waitUntil(outcome, script.framesFor(seconds), "the level had no outcome in " + args[1] + " s");
    wait.finished = [&runtime, start] {
      const auto* car = vehicle::CarController::playerCar.get();
      const auto* pilot = car ? car->gameObject().getComponent<Autopilot>() : nullptr;
      const bool completed = runtime.find("GameComplete") != nullptr;
      const std::size_t livesLost = countSince(start->logLines, "life minus");
      const std::size_t fatal = countSince(start->logLines, "pichkiooouuuun");
      // The level completes 3 s before its panel opens.
      const float time = pilot ? pilot->elapsed() - (completed ? 3.0f : 0.0f) : 0.0f;
      // Fatal lines count as crashes but not as lives lost: two "life minus" lines and one fatal
      // line give crashes=3 lives_lost=2. Completion adds one to the pilot's own count of bays, so
      // 4 becomes 5.
      std::printf("autopilot: result completed=%s time=%.1f crashes=%zu lives_lost=%zu coins=%d bays=%d reverse_moves=%d%s%s\n",
                  completed ? "yes" : "no", static_cast<double>(time), livesLost + fatal, livesLost,
                  engine::prefs::getInt(progress::HighScore) - start->coins, pilot ? pilot->bays() + (completed ? 1 : 0) : 0,
                  pilot ? pilot->reverseMoves() : 0, pilot && !pilot->failure().empty() ? " reason=" : "",
                  pilot ? pilot->failure().c_str() : "");
      std::fflush(stdout);
    };
    return wait;
  });
}

}  // namespace autopilot
