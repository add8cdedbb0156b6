// The headless runner's script of player actions: one action a line, run in order between
// frames. Other engine parts add their own actions (taps, driving inputs, screenshots).
#pragma once
#include <chrono>
#include <optional>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

struct ActionResult {
  enum class Kind { Done, Wait, Fail, Quit };
  Kind kind = Kind::Done;
  // Wait: frames to run (or -1), or a condition checked before each frame with a frame limit.
  // A frame here is the runner's frame time of game time: in a window, where frames come as the
  // display gives them, a wait lasts as long in the game as it does headless.
  long frames = -1;
  std::function<bool()> until;
  std::string limitMessage;       // the failure when the limit is reached first
  std::function<void()> finished;  // runs when the wait is over (a held control is let go)
  std::string message;             // Fail: what was found instead

  static ActionResult done() { return {}; }
  static ActionResult fail(std::string why) {
    ActionResult r;
    r.kind = Kind::Fail;
    r.message = std::move(why);
    return r;
  }
  static ActionResult waitFrames(long n, std::function<void()> then = {}) {
    ActionResult r;
    r.kind = Kind::Wait;
    r.frames = n;
    r.finished = std::move(then);
    return r;
  }
  static ActionResult waitUntil(std::function<bool()> condition, long maxFrames, std::string limit) {
    ActionResult r;
    r.kind = Kind::Wait;
    r.until = std::move(condition);
    r.frames = maxFrames;
    r.limitMessage = std::move(limit);
    return r;
  }
};

class ScriptRunner {
 public:
  // No single wait of a script runs longer than this much game time.
  static constexpr double maxWaitSeconds = 600.0;
  static constexpr std::size_t maxScriptBytes = 1u << 20;

  // `rest` is the line after the action name; `args` are its words.
  using Action = std::function<ActionResult(const std::string& rest, const std::vector<std::string>& args)>;

  ScriptRunner(Runtime& runtime, float frameSeconds);
  void addAction(const std::string& name, Action action);
  // Reads a script file once, whatever it is: a file, a pipe, a FIFO or a process substitution.
  // A folder, more than maxScriptBytes, or a writer that has not finished by `deadline` is
  // refused with `error` naming the file.
  static bool readFile(const std::string& path, std::string& text, std::string& error,
                       std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  // readFile, then parse; a line that is not text is refused with `error` naming file and line.
  bool load(const std::string& path, std::string& error);
  // The same for a script's text; `name` stands for the file in error lines. A byte-order mark
  // before the first line is taken as the editor that wrote it, not as text.
  bool parse(const std::string& text, const std::string& name, std::string& error);

  enum class State { Running, Finished, Failed };
  // Runs the actions due before the next frame, which advances the game by `frameSeconds`.
  State beforeFrame(float frameSeconds);
  State beforeFrame() { return beforeFrame(frameSeconds_); }  // a frame of the fixed frame time
  const std::string& failure() const { return failure_; }

  Runtime& runtime() { return runtime_; }
  long framesFor(double seconds) const;
  float frameSeconds() const { return frameSeconds_; }
  // The game time the frames run so far advanced, and the time the frame about to run advances.
  double clock() const { return clock_; }
  float comingFrame() const { return coming_; }
  // A control by path from the scene root, or by a name unique among active objects.
  GameObject* resolveControl(const std::string& text, std::string& why) const;

  // Helpers for action parsers.
  // A number a float holds (no infinity, no NaN).
  static bool parseNumber(const std::string& text, double& out);
  static bool parseInt(const std::string& text, long long& out);
  // A finite number of seconds from 0 to maxWaitSeconds.
  static bool parseSeconds(const std::string& text, double& out);
  // Splits "some path with spaces 1.5 2" into the leading text and the last `count` words.
  static bool splitTrailing(const std::string& rest, std::size_t count, std::string& head,
                            std::vector<std::string>& tail);

 private:
  struct Line {
    int number;
    std::string name, rest;
    std::vector<std::string> args;
  };
  void addCoreActions();
  State failAt(const Line& line, const std::string& why);

  Runtime& runtime_;
  float frameSeconds_;
  std::string file_;
  std::map<std::string, Action> actions_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  bool waiting_ = false;
  ActionResult wait_;
  bool waitLimited_ = false;
  double waitLeft_ = 0.0;  // seconds of game time
  double clock_ = 0.0;
  float coming_ = 0.0f;
  std::string failure_;
};

}  // namespace engine
