// A script of player actions: parsed, then its actions run one after another on a world with
// no scene and no drawing (no frames pass, so nothing is written but the store).
#include <memory>

#include "FuzzInputs.hpp"
#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/app/ScreenActions.hpp"
#include "engine/app/ScriptRunner.hpp"
#include "engine/store/ProgressStore.hpp"
#include "DrivingScriptActions.hpp"

namespace fuzz {

int scriptParser(const std::uint8_t* data, std::size_t size) {
  static const auto store = engine::ProgressStore::open(scratch("script_parser"));
  static const auto world = [] {
    engine::prefs::use(store.get());
    auto w = std::make_unique<engine::GameWorld>(contentDir(), 1, registerGameTypes);
    w->runtime().loadBuildOrder();
    return w;
  }();
  engine::prefs::use(store.get());
  engine::ScriptRunner script(world->runtime(), 1.0f / 60.0f);
  engine::addScreenActions(script, world->ui(), world->graphics());
  vehicle::addDrivingScriptActions(script);
  // The log keeps every refusal of every input: searching it is not what is tried here.
  script.addAction("expect-log", [](const std::string&, const std::vector<std::string>&) {
    return engine::ActionResult::done();
  });
  std::string error;
  if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error)) return 0;
  for (int step = 0; step < 64 && script.beforeFrame() == engine::ScriptRunner::State::Running; ++step) {
  }
  return 0;
}

}  // namespace fuzz
