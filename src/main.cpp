// Entry point: the game's services and types on the engine's application loop.
#include <cstdio>
#include <memory>

#include "GameTypes.hpp"
#include "engine/app/App.hpp"
#include "platform/LocalAnalytics.hpp"
#include "vehicle/DrivingScriptActions.hpp"

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::parseArguments({argv + 1, argv + argc}, options, error)) {
    std::fprintf(stderr, "%s\n%s\n", error.c_str(), engine::usage().c_str());
    return 2;
  }
  std::unique_ptr<platform::LocalAnalytics> analytics;
  engine::GameHooks hooks;
  hooks.registerTypes = registerGameTypes;
  hooks.addScriptActions = vehicle::addDrivingScriptActions;
  hooks.startServices = [&](const std::string& dataDir) {
    analytics = std::make_unique<platform::LocalAnalytics>(dataDir + "/analytics.jsonl");
    platform::useAnalytics(analytics.get());
  };
  hooks.stopServices = [&] {
    platform::useAnalytics(nullptr);
    analytics.reset();
  };
  return engine::runApp(options, hooks);
}
