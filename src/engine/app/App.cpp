#include "engine/app/App.hpp"

#include <SDL.h>

#include <chrono>
#include <filesystem>

#include "engine/app/ScriptRunner.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Url.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"

namespace engine {
namespace {

constexpr float headlessFrame = 1.0f / 60.0f;

std::string defaultDataDir() {
  char* pref = SDL_GetPrefPath("carpark", "carpark");
  std::string dir = pref ? pref : "./data";
  SDL_free(pref);
  return dir;
}

std::string defaultContentDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? std::string(base) + "content" : "content";
  SDL_free(base);
  return dir;
}

void registerEngineTypes(Runtime& runtime) { Button::describe(runtime.types()); }

}  // namespace

std::string usage() {
  return "usage: carpark [--headless] [--frames N] [--script FILE] [--seed N] [--data-dir DIR] [--content DIR]";
}

bool parseArguments(const std::vector<std::string>& args, AppOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames") {
      if (!value(v) || !ScriptRunner::parseInt(v, n) || n < 0) {
        if (error.empty()) error = "--frames needs a count of frames";
        return false;
      }
      options.frames = static_cast<long>(n);
    } else if (a == "--seed") {
      if (!value(v) || !ScriptRunner::parseInt(v, n) || n < 0) {
        if (error.empty()) error = "--seed needs a non-negative integer";
        return false;
      }
      options.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--script") {
      if (!value(options.script)) return false;
    } else if (a == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (a == "--content") {
      if (!value(options.contentDir)) return false;
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

int runApp(const AppOptions& options, const GameHooks& hooks) {
  const std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  const std::string contentDir = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
  if (options.headless) {
    setUrlOpener([](const std::string&) {});  // the log line records it; no browser headless
  }

  auto store = ProgressStore::open(dataDir);
  prefs::use(store.get());
  if (hooks.startServices) hooks.startServices(dataDir);

  const auto seed = options.seed.value_or(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  int exitCode = 0;
  {
    Runtime runtime(contentDir, seed);
    registerEngineTypes(runtime);
    if (hooks.registerTypes) hooks.registerTypes(runtime);

    std::unique_ptr<ScriptRunner> script;
    if (!options.script.empty()) {
      script = std::make_unique<ScriptRunner>(runtime, headlessFrame);
      if (hooks.addScriptActions) hooks.addScriptActions(*script);
      std::string error;
      if (!script->load(options.script, error)) {
        log::error(error);
        exitCode = 2;
      }
    }
    try {
      runtime.loadBuildOrder();
    } catch (const LoadError& e) {
      log::error(e.what());
      exitCode = 2;
    }
    if (exitCode == 0 && !runtime.loadSceneNow(runtime.buildOrder().front())) exitCode = 2;

    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; exitCode == 0; ++frame) {
      if (script) {
        const auto state = script->beforeFrame();
        if (state == ScriptRunner::State::Failed) exitCode = 1;
        if (state != ScriptRunner::State::Running) break;
      } else if (options.frames >= 0 && frame >= options.frames) {
        break;
      }
      bool quit = false;
      if (!options.headless) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
      }
      if (quit) break;
      float delta = headlessFrame;
      if (!options.headless) {
        const auto now = std::chrono::steady_clock::now();
        delta = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
      }
      runtime.frame(delta);
    }
  }
  if (hooks.stopServices) hooks.stopServices();
  prefs::use(nullptr);
  return exitCode;
}

}  // namespace engine
