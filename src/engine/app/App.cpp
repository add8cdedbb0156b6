#include "engine/app/App.hpp"

#include <SDL.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/GameWorld.hpp"
#include "engine/app/InvokeAction.hpp"
#include "engine/app/ScreenActions.hpp"
#include "engine/app/ScriptRunner.hpp"
#include "engine/app/UiCheckActions.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Url.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/dynamics/DynamicsTypes.hpp"
#include "engine/graphics/GraphicsTypes.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/FrameLoop.hpp"
#include "engine/platform/Saves.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/sound/SoundTypes.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {
namespace {

// A headless run moves game time by this fixed step, however long the frame really took.
constexpr float headlessFrame = 1.0f / 60.0f;

// The most resident memory the process has had (VmHWM), in megabytes.
double peakMemoryMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The kernel gives the figure in kB after the label, and stod skips the blanks and ignores the
    // unit: 204800 kB becomes 200.
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  // Reached when the record cannot be read or has no such line, so 0 means unknown.
  return 0.0;
}

// When the process began, from the kernel's record, so start-up figures include loading.
std::chrono::steady_clock::time_point processStartTime() {
  const auto now = std::chrono::steady_clock::now();
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The program name stands in brackets and may itself hold spaces or brackets, so fields can be
  // counted only after the last closing one.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return now;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // The text after the bracket begins at field 3, the process state. Field 22 is the start time in
  // clock ticks since boot.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i != 22) continue;
    timespec up{};
    // The boot clock also counts time spent suspended, as the start time does. With 100 ticks a
    // second, a start of 123456 is 1234.56 s; at an uptime of 1235 s the process is 0.44 s old,
    // and that age is taken off the steady clock.
    clock_gettime(CLOCK_BOOTTIME, &up);
    const double startedAt = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double age = static_cast<double>(up.tv_sec) + up.tv_nsec * 1e-9 - startedAt;
    return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(age));
  }
  return now;
}

// Next to the binary in a build; where an installed game's binary (/usr/games) has it, in
// share/games/carpark beside it, found from the binary so that an unpacked copy works as well.
std::string defaultContentDir() {
  char* base = SDL_GetBasePath();
  const std::string dir = base ? base : "";
  SDL_free(base);
  const std::string installed = dir + "../share/games/carpark";
  std::error_code ec;
  if (!std::filesystem::exists(dir + "content", ec) && std::filesystem::exists(installed + "/build.json", ec)) return installed;
  return dir + "content";
}


// A signal handler may safely write little more than this type, so the handler only stores the
// number and the frame loop acts on it.
volatile std::sig_atomic_t stopSignal = 0;
void onStopSignal(int signal) { stopSignal = signal; }

// SIGTERM and SIGINT end the frame loop, so that the store closes as after a quit. A second one
// while closing ends the process at once (the store stays consistent on its own).
void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  // Restores the default action for a signal as soon as it has been delivered.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// The number of the script's first line that looks at a picture, or 0: a script that takes no
// picture has no use for a full-size one, and a run that draws nothing cannot give it one.
int firstPictureLine(const std::string& script) {
  std::istringstream lines(script);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream words(line);
    std::string action;
    words >> action;
    if (action == "screenshot" || action == "expect-pixel") return number;
  }
  return 0;
}

// Window drawing or off-screen drawing; headless may go on without any when GL is missing.
std::unique_ptr<gfx::GraphicsContext> openContext(bool headless, int width, int height, bool& fatal) {
  gfx::ContextOptions options;
  options.width = width;
  options.height = height;
  options.headless = headless;
  options.vsync = !headless;  // a window waits for the display: no frames nobody sees
  options.title = "Car Park";
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
  // Asked before SDL starts: its probing of the display servers writes lines of its own.
  if (!headless && !chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    log::error("no display was found (DISPLAY and WAYLAND_DISPLAY are not set): run with --headless, or on a display");
    fatal = true;
    return nullptr;
  }
#endif
  std::string error;
  auto context = gfx::GraphicsContext::create(options, error);
  // SDL falls back to an invisible window when no display answers; only a deliberate choice of
  // that driver runs one.
  if (context && !headless && context->backendName() == "offscreen" && !(chosen && std::string(chosen) == "offscreen")) {
    log::error("no display answered (SDL fell back to an invisible window): run with --headless, or on a display");
    fatal = true;
    return nullptr;
  }
  if (context) {
    log::info("drawing with " + context->rendererName() + " through " + context->backendName());
  } else if (headless) {
    log::warning("drawing is off in this run: " + error);
  } else {
    log::error("no window could be opened: " + error + " (try --headless)");
    fatal = true;
  }
  return context;
}

// Finger and mouse positions arrive in window units; the UI wants reference units.
void routePointer(const SDL_Event& e, UiSystem& ui, gfx::GraphicsContext* context) {
  if (!context || !context->window()) return;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(context->window(), &ww, &wh);
  const glm::vec2 toPixels(static_cast<float>(context->drawableWidth()) / static_cast<float>(std::max(1, ww)),
                           static_cast<float>(context->drawableHeight()) / static_cast<float>(std::max(1, wh)));
  constexpr long long mouseFinger = -1;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        ui.pointerDown(mouseFinger, ui.toReference(glm::vec2(e.button.x, e.button.y) * toPixels));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) ui.pointerMove(mouseFinger, ui.toReference(glm::vec2(e.motion.x, e.motion.y) * toPixels));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        ui.pointerUp(mouseFinger, ui.toReference(glm::vec2(e.button.x, e.button.y) * toPixels));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 at = ui.toReference(glm::vec2(e.tfinger.x * context->drawableWidth(), e.tfinger.y * context->drawableHeight()));
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) ui.pointerDown(finger, at);
      if (e.type == SDL_FINGERMOTION) ui.pointerMove(finger, at);
      if (e.type == SDL_FINGERUP) ui.pointerUp(finger, at);
      break;
    }
    default:
      break;
  }
}

// What one run of the game holds from start to end; the frame loop's owner calls step().
struct AppRun {
  AppOptions options;
  GameHooks hooks;
  std::chrono::steady_clock::time_point processStart;
  std::unique_ptr<ProgressStore> store;
  std::unique_ptr<GameWorld> world;
  std::unique_ptr<ScriptRunner> script;
  std::string scriptError;  // when the script could not be read
  std::vector<double> frameMs;
  std::chrono::steady_clock::time_point last, deadline;
  double timeLimit = 0.0;
  bool drawn = false;
  long frame = -1;
  int exitCode = 0;

  bool step();
  int finish();
  void stat(const std::string& line) const;
};

}  // namespace

void registerEngineTypes(Runtime& runtime) {
  registerUiTypes(runtime.types());
  registerGraphicsTypes(runtime.types());
  registerSoundTypes(runtime.types());
  registerDynamicsTypes(runtime.types());
}

std::string usage() {
  return "usage: carpark [--headless] [--no-draw] [--frames N] [--time-limit SECONDS] [--script FILE] [--seed N]\n"
         "               [--data-dir DIR] [--content DIR] [--scene NAME] [--size WxH] [--stats] [--verbose] [--help]";
}

bool parseArguments(const std::vector<std::string>& args, AppOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty value would quietly mean the default, and "--x" is the next argument, not a value.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        error = a + " needs a value" + (i + 1 < args.size() ? " (found '" + args[i + 1] + "')" : "");
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--no-draw") {
      options.headless = true;  // a window would show nothing
      options.noDraw = true;
    } else if (a == "--frames") {
      if (!value(v) || !ScriptRunner::parseInt(v, n) || n < 0) {
        if (error.empty()) error = "--frames needs a count of frames";
        return false;
      }
      options.frames = static_cast<long>(n);
    } else if (a == "--time-limit") {
      double seconds = 0;
      if (!value(v) || !ScriptRunner::parseNumber(v, seconds) || seconds <= 0) {
        if (error.empty()) error = "--time-limit needs a number of seconds above 0";
        return false;
      }
      options.timeLimit = seconds;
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
    } else if (a == "--scene") {
      if (!value(options.startScene)) return false;
    } else if (a == "--size") {
      // Other shapes than 16:9 show whether a screen lays out without overlap.
      const auto x = value(v) ? v.find('x') : std::string::npos;
      long long w = 0, h = 0;
      if (x == std::string::npos || !ScriptRunner::parseInt(v.substr(0, x), w) || !ScriptRunner::parseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        if (error.empty()) error = "--size needs WIDTHxHEIGHT in pixels, 64 to 8192 each (found '" + v + "')";
        return false;
      }
      options.width = static_cast<int>(w);
      options.height = static_cast<int>(h);
      options.sizeGiven = true;
    } else if (a == "--stats") {
      options.stats = true;
    } else if (a == "--verbose") {
      options.verbose = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

// The figures --stats asks for are printed, besides being logged as every trace is.
void AppRun::stat(const std::string& line) const {
  log::info(line);
  if (options.stats) std::printf("%s\n", line.c_str());
}

// One pass of the loop a displayed frame; false once the run is over.
bool AppRun::step() {
  Runtime& runtime = world->runtime();
  UiSystem& ui = world->ui();
  Graphics& graphics = world->graphics();
  if (exitCode != 0) return false;
  ++frame;
  // The game time this frame advances: fixed headless, the time since the last frame in a window.
  float delta = headlessFrame;
  if (!options.headless && !(script && scriptedRunsUnpaced())) {
    const auto now = std::chrono::steady_clock::now();
    delta = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
  }
  if (script) {
    const auto state = script->beforeFrame(delta);
    if (state == ScriptRunner::State::Failed) exitCode = 1;
    if (state != ScriptRunner::State::Running) return false;
  }
  // Every run ends: at its frame count, or at its time limit, even when a script waits on.
  const bool outOfFrames = options.frames >= 0 && frame >= options.frames;
  const bool outOfTime = timeLimit > 0.0 && std::chrono::steady_clock::now() >= deadline;
  if (outOfFrames || outOfTime) {
    const std::string bound = outOfFrames ? std::to_string(options.frames) + " frames (--frames)"
                                          : std::to_string(timeLimit) + " s (--time-limit)";
    if (script) {
      log::error("the script was still running after " + bound + "; the run stops unfinished");
      exitCode = 1;
    } else if (outOfTime) {
      log::info("the run stops at its time limit of " + bound);
    }
    return false;
  }
  // Presented after the script has had its look at the finished frame.
  if (drawn && !options.headless) graphics.context()->present();
  bool quit = false;
  if (!options.headless) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      quit = quit || event.type == SDL_QUIT;
      Input::current().handle(event);
      routePointer(event, ui, graphics.context());
      if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        ui.keyPressed(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0);
      }
      const bool focusLost = event.type == SDL_APP_WILLENTERBACKGROUND ||
                             (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
      if (focusLost) {
        ui.cancelAll();
        Input::current().releaseAll();
      }
    }
  }
  if (stopSignal != 0) {
    log::info(std::string("stopped by ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM") + "; the store is closed");
    exitCode = 128 + stopSignal;
    return false;
  }
  if (quit || runtime.quitRequested()) return false;
  const auto frameStart = std::chrono::steady_clock::now();
  runtime.frame(delta);
  Input::current().endFrame();
  drawn = graphics.canDraw();
  // Waited for, so the figure is of a finished frame and not of commands handed to the driver.
  if ((options.stats || frame == 0) && drawn) graphics.context()->finish();
  const auto frameEnd = std::chrono::steady_clock::now();
  if (frame == 0 && drawn) {
    stat("first frame drawn " + std::to_string(std::chrono::duration<double, std::milli>(frameEnd - processStart).count()) +
              " ms after start");
  }
  if (options.stats) frameMs.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
  return true;
}

int AppRun::finish() {
  if (options.stats && !frameMs.empty()) {
    std::sort(frameMs.begin(), frameMs.end());
    stat("frames " + std::to_string(frameMs.size()) + ", median frame " + std::to_string(frameMs[frameMs.size() / 2]) + " ms");
    stat("peak memory " + std::to_string(peakMemoryMb()) + " MB");
  }
  if (script) {
    std::string failure = !scriptError.empty() ? scriptError : script->failure();
    if (exitCode != 0 && failure.empty()) failure = "the run stopped unfinished (exit code " + std::to_string(exitCode) + ")";
    reportScriptEnd(exitCode == 0 ? "" : failure);
  }
  script.reset();
  if (hooks.worldClosing) hooks.worldClosing();
  world.reset();
  if (hooks.stopServices) hooks.stopServices();
  prefs::use(nullptr);
  store.reset();
  return exitCode;
}

int runApp(const AppOptions& options, const GameHooks& hooks) {
  const auto processStart = processStartTime();
  const std::string dataDir = options.dataDir.empty() ? defaultSavesFolder() : options.dataDir;
  const std::string contentDir = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
  log::setVerbose(options.verbose);
  std::error_code noFolder;  // then the store says what is wrong with it
  std::filesystem::create_directories(dataDir, noFolder);
  log::writeTo(dataDir + "/" + log::fileName);
  if (options.headless) {
    setUrlOpener([](const std::string&) {});  // the log line records it; no browser headless
  }
  // Touches and clicks arrive once each: SDL would otherwise copy each into the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  auto sound = std::make_unique<Audio>(contentDir);  // clips synthesise while drawing starts
  bool fatal = false;
  catchStopSignals();
  auto run = std::make_shared<AppRun>();
  run->options = options;
  run->hooks = hooks;
  run->processStart = processStart;
  const double timeLimit = run->timeLimit = options.timeLimit.value_or(options.headless ? defaultHeadlessTimeLimit : 0.0);
  const auto deadline = run->deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                               std::chrono::duration<double>(timeLimit));
  // Read once: a pipe, a FIFO or a process substitution gives its text only once.
  std::string scriptText;
  std::string& scriptError = run->scriptError;
  if (!options.script.empty() &&
      !ScriptRunner::readFile(options.script, scriptText, scriptError,
                              timeLimit > 0.0 ? std::optional(deadline) : std::nullopt)) {
    log::error(scriptError);
    reportScriptEnd(scriptError);
    return 2;
  }
  const int pictureLine = options.script.empty() ? 0 : firstPictureLine(scriptText);
  if (options.noDraw && pictureLine > 0) {
    log::error(options.script + ":" + std::to_string(pictureLine) +
               ": a screenshot or pixel check needs a drawn frame, and --no-draw draws none");
    return 2;
  }
  // Headless scripts without screenshots draw a sixteenth of the pixels: the same game, faster.
  const bool small = options.headless && !options.sizeGiven && !options.script.empty() && pictureLine == 0;
  std::unique_ptr<gfx::GraphicsContext> context;
  if (options.noDraw) {
    log::info("drawing is off in this run: --no-draw");
  } else {
    context = openContext(options.headless, small ? options.width / 4 : options.width,
                          small ? options.height / 4 : options.height, fatal);
  }
  if (fatal) return 2;
  if (!options.headless) {
    Input::current().openDevices();
    sound->openDevice();
  }

  run->store = ProgressStore::open(dataDir);
  prefs::use(run->store.get());
  if (hooks.startServices) hooks.startServices(dataDir);

  const auto seed = options.seed.value_or(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  int& exitCode = run->exitCode;
  run->world = std::make_unique<GameWorld>(contentDir, seed, hooks.registerTypes, std::move(context), std::move(sound));
  if (hooks.worldReady) hooks.worldReady(*run->world);
  Runtime& runtime = run->world->runtime();
  UiSystem& ui = run->world->ui();
  Graphics& graphics = run->world->graphics();

  auto& script = run->script;
  if (!options.script.empty()) {
    script = std::make_unique<ScriptRunner>(runtime, headlessFrame);
    addScreenActions(*script, ui, graphics);
    addUiCheckActions(*script);
    addInvokeAction(*script);
    if (hooks.addScriptActions) hooks.addScriptActions(*script);
    std::string error;
    if (!script->parse(scriptText, options.script, error)) {
      log::error(error);
      scriptError = error;
      exitCode = 2;
    }
  }
  try {
    runtime.loadBuildOrder();
  } catch (const LoadError& e) {
    log::error(e.what());
    exitCode = 2;
  }
  const std::string first = options.startScene.empty() && !runtime.buildOrder().empty() ? runtime.buildOrder().front()
                                                                                         : options.startScene;
  if (exitCode == 0 && !runtime.loadSceneNow(first)) exitCode = 2;
  // A player's start shows the splash's title at once; its 3D follows from the next frame.
  if (options.startScene.empty()) graphics.drawUiOnlyNextFrame();
  run->last = std::chrono::steady_clock::now();
  // A scripted run goes as fast as frames can be made, as headless runs do.
  const bool scripted = script != nullptr;
  return runFrameLoop([run] { return run->step(); }, [run] { return run->finish(); }, scripted);
}


}  // namespace engine
