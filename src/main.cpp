// Entry point: the game's services and types on the engine's application loop.
#include <cstdio>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "DrivingScriptActions.hpp"
#include "GameTypes.hpp"
#include "autopilot/AutopilotScriptActions.hpp"
#include "engine/app/App.hpp"
#include "engine/app/GameWorld.hpp"
#include "platform/LocalAnalytics.hpp"
#include "platform/localads/AdScriptActions.hpp"
#include "platform/localads/LocalAds.hpp"
#include "platform/localads/LocalKovraAds.hpp"
#include "platform/localads/LocalZeltoAds.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // glibc gives each thread that allocates an arena of its own, and the start-up fan-outs run
  // many: two arenas hold what they leave behind in less memory.
  mallopt(M_ARENA_MAX, 2);
#endif
  engine::AppOptions options;
  std::string error;
  if (!engine::parseArguments({argv + 1, argv + argc}, options, error)) {
    std::fprintf(stderr, "%s\n%s\n", error.c_str(), engine::usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s\n", engine::usage().c_str());
    return 0;
  }
  // Static: in a browser main returns while the game goes on.
  static std::unique_ptr<platform::LocalAnalytics> analytics;
  static std::unique_ptr<platform::localads::LocalAds> ads;
  engine::GameHooks hooks;
  hooks.registerTypes = registerGameTypes;
  hooks.addScriptActions = [&](engine::ScriptRunner& script) {
    vehicle::addDrivingScriptActions(script);
    platform::localads::addAdScriptActions(script, *ads);
    autopilot::addAutopilotScriptActions(script);
  };
  hooks.startServices = [&](const std::string& dataDir) {
    analytics = std::make_unique<platform::LocalAnalytics>(dataDir + "/analytics.jsonl");
    platform::useAnalytics(analytics.get());
    ads = std::make_unique<platform::localads::LocalAds>(dataDir);
    platform::useKovra(&ads->first());
    platform::useZelto(&ads->second());
  };
  hooks.worldReady = [&](engine::GameWorld& world) { ads->attach(world.runtime()); };
  hooks.worldClosing = [&] { ads->detach(); };
  hooks.stopServices = [&] {
    platform::useAnalytics(nullptr);
    platform::useKovra(nullptr);
    platform::useZelto(nullptr);
    analytics.reset();
    ads.reset();
  };
  return engine::runApp(options, hooks);
}
