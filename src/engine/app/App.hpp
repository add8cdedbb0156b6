// The application: command line, data folder, store, runtime, the frame loop in a window or
// headless, and the script of player actions. Game code joins through GameHooks.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameWorld;
class Runtime;
class ScriptRunner;

// A headless run nobody watches still ends: a script that waits forever fails here.
constexpr double defaultHeadlessTimeLimit = 900.0;

struct AppOptions {
  bool headless = false;
  bool noDraw = false;  // headless with no GL context: the game simulates and runs scripts, draws nothing
  long frames = -1;  // stop after this many frames, script or not
  // Wall-clock seconds after which the run stops; headless runs have one by default.
  std::optional<double> timeLimit;
  std::string script;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::string startScene;  // a developer's start: this scene instead of the first of the build order
  bool stats = false;      // at exit: frame time medians (drawing waited for), for benchmarks
  bool verbose = false;    // every log line on the terminal, not only warnings and errors
  bool help = false;       // print the usage and start nothing
  int width = 1280, height = 720;  // of the window or the off-screen picture
  bool sizeGiven = false;          // by --size; otherwise headless scripts without pictures draw small
};

// Fills options from the command line; false with a message on a bad argument.
bool parseArguments(const std::vector<std::string>& args, AppOptions& options, std::string& error);
std::string usage();

struct GameHooks {
  std::function<void(Runtime&)> registerTypes;
  // Once the data folder is known, before the first scene: services the game owns.
  std::function<void(const std::string& dataDir)> startServices;
  std::function<void()> stopServices;
  // The world is built, before its first scene; it is about to go (services leave it).
  std::function<void(GameWorld& world)> worldReady;
  std::function<void()> worldClosing;
  // Extra script actions of the game's own.
  std::function<void(ScriptRunner&)> addScriptActions;
};

int runApp(const AppOptions& options, const GameHooks& hooks);
// Every component type of the engine, for runtimes built outside runApp (tests, tools).
void registerEngineTypes(Runtime& runtime);

}  // namespace engine
