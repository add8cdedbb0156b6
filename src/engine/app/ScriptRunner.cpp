/*
 * Reads a script of one action per line and plays it between the frames of a run. Parsing turns
 * the text into a list of lines and refuses unknown action names, so actions must be added first;
 * arguments are checked only when their line runs. beforeFrame then runs lines one after another
 * until one has to wait, fails or ends the script, and the position and the current wait are kept
 * in members between calls. The core actions at the end work on the runtime, the stored values and
 * the log, and the static parsers are shared with actions registered elsewhere.
 */
#include "engine/app/ScriptRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// Drops the carriage return of a CRLF line along with blanks. A line of nothing but blanks gives
// an empty string, which parse skips.
std::string trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// Where a line stops being UTF-8 text (control bytes other than tab, malformed sequences);
// npos when it is all text. Nothing else is echoed into error lines.
std::size_t firstNonText(const std::string& line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      // A carriage return passes as well as a tab, since getline leaves it at the end of a CRLF
      // line.
      if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return i;
      ++i;
      continue;
    }
    std::size_t length = 0;
    // The lead byte gives the length of the sequence. 0xc0 and 0xc1 could only begin overlong
    // forms and bytes from 0xf5 up lie beyond Unicode, so they keep length 0 and are refused.
    if (c >= 0xc2 && c <= 0xdf) length = 2;
    else if (c >= 0xe0 && c <= 0xef) length = 3;
    else if (c >= 0xf0 && c <= 0xf4) length = 4;
    // A sequence cut off by the end of the line is reported at its lead byte; this test also keeps
    // the loop below inside the string.
    if (length == 0 || i + length > line.size()) return i;
    for (std::size_t k = 1; k < length; ++k) {
      // Continuation bytes have the top bits 10. In C3 A9, A9 & C0 is 80, so the pair is accepted.
      if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80) return i;
    }
    i += length;
  }
  return std::string::npos;
}

// Stream output keeps six significant digits without trailing zeros: 1.5 prints as "1.5", where
// std::to_string would give "1.500000".
std::string formatFloat(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A write the store could not save fails its line: the script asked for a value to be kept.
ActionResult notSaved() {
  const std::string& why = prefs::current().unsaved();
  return ActionResult::fail("not saved: " + (why.empty() ? "the progress store refused it (see the error above)" : why));
}

// Collects depth first, parents before children. A removed object hides its whole subtree, and so
// does an inactive one when activeOnly is set.
void collectNamed(GameObject& o, const std::string& name, bool activeOnly, std::vector<GameObject*>& out) {
  if (o.removed() || (activeOnly && !o.activeSelf())) return;
  if (o.name() == name) out.push_back(&o);
  for (const auto& c : o.children()) collectNamed(*c, name, activeOnly, out);
}

}  // namespace

// The core actions go in first, so a later addAction with the same name replaces one of them.
// frameSeconds is the nominal frame length for turning seconds into frames; beforeFrame is given
// the length of each actual frame.
ScriptRunner::ScriptRunner(Runtime& runtime, float frameSeconds) : runtime_(runtime), frameSeconds_(frameSeconds) {
  addCoreActions();
}

void ScriptRunner::addAction(const std::string& name, Action action) { actions_[name] = std::move(action); }

// Without a deadline the read waits for as long as a pipe stays open. On failure, text may hold
// the part read so far.
bool ScriptRunner::readFile(const std::string& path, std::string& text, std::string& error,
                            std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::error_code ec;
  // Opening a folder for reading can succeed and fail only at the read, so it is caught here with
  // a plainer message.
  if (std::filesystem::is_directory(path, ec)) {
    error = "script " + path + " is a folder, not a file";
    return false;
  }
  // Not blocking: a FIFO nobody writes to yet must not hold the run before its time limit.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "script " + path + " cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  text.clear();
  // Errors inside the loop clear this flag or break, and none returns, so the close below is
  // reached.
  bool ok = true;
  // Read by size, not to the end: a device or a pipe may never end.
  std::string chunk(64 * 1024, '\0');
  while (ok) {
    int waitMs = -1;
    if (deadline) {
      // Worked out anew on each pass, so a writer that trickles bytes cannot stretch the total
      // time.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      // A deadline already past gives 0, which makes poll look once without waiting; the upper
      // bound keeps the cast within int.
      waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
    }
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, waitMs);
    if (polled == 0) {
      error = "script " + path + " had not been written to its end (a pipe or FIFO still open) when the time limit (--time-limit) ran out";
      ok = false;
      break;
    }
    if (polled < 0 && errno == EINTR) continue;
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got > 0) {
      text.append(chunk.data(), static_cast<std::size_t>(got));
      // Checked after the append, so text can exceed the limit by up to one chunk before reading
      // stops. A script of exactly maxScriptBytes passes.
      if (text.size() > maxScriptBytes) {
        error = "script " + path + " is larger than " + std::to_string(maxScriptBytes >> 10) + " KiB";
        ok = false;
      }
    } else if (got == 0) {
      break;  // the end of a file, or the writer of a pipe has closed it
    } else if (errno != EAGAIN && errno != EINTR) {
      // EAGAIN and EINTR mean only that nothing was read this time, and the loop goes back to
      // poll.
      error = "script " + path + " cannot be read (" + std::strerror(errno) + ")";
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

// When the file cannot be read, parse is not reached and a script loaded earlier stays as it was.
bool ScriptRunner::load(const std::string& path, std::string& error) {
  std::string text;
  return readFile(path, text, error) && parse(text, path, error);
}

// Starts over from the first line but leaves the clock running. After a false return, lines_ holds
// the lines before the bad one, so the script must not be played.
bool ScriptRunner::parse(const std::string& script, const std::string& name, std::string& error) {
  file_ = name;
  lines_.clear();
  next_ = 0;
  waiting_ = false;
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  // The mark is valid UTF-8 and would pass the text check, then stick to the first action's name
  // and make it unknown.
  std::istringstream in(script.starts_with(byteOrderMark) ? script.substr(byteOrderMark.size()) : script);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const std::string where = "script " + name + ":" + std::to_string(number) + ": ";
    if (const auto bad = firstNonText(text); bad != std::string::npos) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(text[bad]));
      // Columns count bytes from 1, not characters: after "tap é" a bad byte stands in column 7,
      // because é takes two.
      error = where + "column " + std::to_string(bad + 1) + " holds byte " + code + ", which is not text";
      return false;
    }
    // A # starts a comment anywhere in the line, so no argument or expected text can contain one.
    const auto hash = text.find('#');
    if (hash != std::string::npos) text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) continue;
    Line line{number, "", "", {}};
    const auto space = text.find_first_of(" \t");
    line.name = text.substr(0, space);
    // The rest keeps its inner spacing for actions that take a path or a text; args holds the same
    // words split at blanks.
    line.rest = space == std::string::npos ? "" : trim(text.substr(space));
    std::istringstream words(line.rest);
    for (std::string w; words >> w;) line.args.push_back(w);
    if (!actions_.count(line.name)) {
      error = where + "unknown action '" + line.name + "'";
      return false;
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

long ScriptRunner::framesFor(double seconds) const {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0.0)) return 0;
  // Rounded to nearest, since the quotient is rarely whole: at 1/60 s, 0.5 s gives 30 frames, 0.01
  // s gives 1 and 0.005 s gives 0.
  return std::lround(std::min(seconds, maxWaitSeconds) / frameSeconds_);  // bounded, and never out of a long's range
}

// next_ is already past the failed line, so another beforeFrame would carry on with the script.
// The caller has to stop on Failed.
ScriptRunner::State ScriptRunner::failAt(const Line& line, const std::string& why) {
  failure_ = "script " + file_ + ":" + std::to_string(line.number) + ": " + line.name + " " + line.rest + ": " + why;
  log::error(failure_);
  return State::Failed;
}

// Call once before each frame, with that frame's length. Lines that finish at once all run in the
// same call, so several can act before one frame.
ScriptRunner::State ScriptRunner::beforeFrame(float frameSeconds) {
  // Adds the frame that has just run, so the clock stands at the start of the coming one while
  // actions and conditions read it.
  clock_ += coming_;
  coming_ = frameSeconds;
  while (true) {
    if (waiting_) {
      // next_ was advanced when the line began, so the waiting line is the one before it.
      const Line& line = lines_[next_ - 1];
      // Over when less than half of the coming frame is left: headless, exactly `frames` frames.
      if (wait_.until && wait_.until()) {
        // The condition is asked before the limit, so one that comes true just as the time runs
        // out still counts.
        waiting_ = false;
      } else if (waitLimited_ && waitLeft_ < frameSeconds / 2.0) {
        waiting_ = false;
        // Running out of time is the normal end of a plain wait, but a failure for a wait with a
        // condition.
        if (wait_.until) return failAt(line, wait_.limitMessage);
      } else {
        // Real frame lengths are taken off, so a wait keeps its duration at any frame rate.
        // "frames 2" at 1/60 s starts with 2/60: two calls answer Running, and the third finds
        // about 0 left and moves on.
        waitLeft_ -= frameSeconds;
        return State::Running;
      }
      if (wait_.finished) wait_.finished();
      continue;
    }
    if (next_ >= lines_.size()) return State::Finished;
    const Line& line = lines_[next_++];
    ActionResult result = actions_[line.name](line.rest, line.args);
    switch (result.kind) {
      case ActionResult::Kind::Done:
        break;
      case ActionResult::Kind::Fail:
        return failAt(line, result.message);
      case ActionResult::Kind::Quit:
        // Lines after a quit stay unplayed, and the caller sees the same state as at the script's
        // end.
        return State::Finished;
      case ActionResult::Kind::Wait:
        waiting_ = true;
        wait_ = std::move(result);
        // A negative frame count means a wait without a limit.
        waitLimited_ = wait_.frames >= 0;
        // Frames become seconds at the nominal length, to be counted down by the actual ones.
        waitLeft_ = static_cast<double>(wait_.frames) * frameSeconds_;
        break;
    }
  }
}

bool ScriptRunner::parseNumber(const std::string& text, double& out) {
  // Decimal only: no hexadecimal, no "inf" or "nan", nothing before or after the number.
  // Checked by hand: the browser build's C++ library has no from_chars for floating point.
  std::size_t i = 0;
  // Steps over a run of digits and returns how many there were.
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, "-" and "." do not.
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  // strtod sets errno only on an error and does not clear it, so an old ERANGE would refuse a good
  // number. With it cleared, "1e999" fails here, and "1e39" fails the float limit.
  errno = 0;
  out = std::strtod(text.c_str(), nullptr);
  // Every number of a script ends up in a float, or in a wait bounded far below.
  return errno != ERANGE && std::fabs(out) <= std::numeric_limits<float>::max();
}

bool ScriptRunner::parseSeconds(const std::string& text, double& out) {
  return parseNumber(text, out) && out >= 0.0 && out <= maxWaitSeconds;
}

bool ScriptRunner::parseInt(const std::string& text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    // stoll stops at the first character it cannot use: "12x" uses 2 of 3 characters and is
    // refused. Text with no number or one out of range throws, and is caught below.
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Takes count words off the end and leaves the rest, inner spaces included, as the head:
// "Menu/Play Button true" with count 1 gives "Menu/Play Button" and "true".
bool ScriptRunner::splitTrailing(const std::string& rest, std::size_t count, std::string& head,
                                 std::vector<std::string>& tail) {
  std::string remaining = trim(rest);
  tail.assign(count, "");
  for (std::size_t i = count; i > 0; --i) {
    const auto space = remaining.find_last_of(" \t");
    // No blank left means this word would use up the head, so there are too few words.
    if (space == std::string::npos) return false;
    tail[i - 1] = remaining.substr(space + 1);
    remaining = trim(remaining.substr(0, space));
  }
  head = remaining;
  return !head.empty();
}

// Text with a slash is a path, anything else a name searched for under every root. Returns null
// with the reason in why.
GameObject* ScriptRunner::resolveControl(const std::string& text, std::string& why) const {
  if (text.find('/') != std::string::npos) {
    if (GameObject* o = runtime_.findByPath(text)) return o;
    // This second search takes inactive objects too, but serves only to choose the message.
    why = findByPath(runtime_.roots(), text, false) ? "the control '" + text + "' is inactive"
                                                    : "no control at path '" + text + "'";
    return nullptr;
  }
  std::vector<GameObject*> active, all;
  for (const auto& root : runtime_.roots()) {
    collectNamed(*root, text, true, active);
    // The wider list only explains a failure. One active and one inactive object of the same name
    // resolve to the active one.
    collectNamed(*root, text, false, all);
  }
  std::erase_if(active, [](GameObject* o) { return !o->activeInHierarchy(); });
  if (active.size() == 1) return active.front();
  // An ambiguous name fails rather than taking the first match, so a click cannot land on the
  // wrong object.
  if (active.size() > 1) {
    why = std::to_string(active.size()) + " active objects are named '" + text + "'; give its path";
  } else {
    why = all.empty() ? "no object named '" + text + "'" : "the control '" + text + "' is inactive";
  }
  return nullptr;
}

// Many of these lambdas capture this, so the runner must stay at its address while they can be
// called.
void ScriptRunner::addCoreActions() {
  const std::string waitRange = " (0 to " + std::to_string(static_cast<int>(maxWaitSeconds)) + " seconds)";
  addAction("wait", [this, waitRange](const std::string&, const std::vector<std::string>& args) {
    double s = 0;
    if (args.size() != 1 || !parseSeconds(args[0], s)) return ActionResult::fail("expected: wait SECONDS" + waitRange);
    return ActionResult::waitFrames(framesFor(s));
  });
  addAction("frames", [this](const std::string&, const std::vector<std::string>& args) {
    long long n = 0;
    // The range test comes before the cast to long below, and caps the count at the longest wait
    // allowed in seconds.
    if (args.size() != 1 || !parseInt(args[0], n) || n < 0 || n > framesFor(maxWaitSeconds)) {
      return ActionResult::fail("expected: frames N (0 to " + std::to_string(framesFor(maxWaitSeconds)) + ")");
    }
    return ActionResult::waitFrames(static_cast<long>(n));
  });
  addAction("wait-scene", [this, waitRange](const std::string&, const std::vector<std::string>& args) {
    double limit = 0;
    if (args.size() != 2 || !parseSeconds(args[1], limit)) {
      return ActionResult::fail("expected: wait-scene NAME MAX_SECONDS" + waitRange);
    }
    const std::string name = args[0];
    // A load asked for before this line (the scene reloading itself) is waited for: the scene
    // that counts is the one it brings, even under the same name.
    const bool pending = runtime_.sceneLoadPending();
    const auto loadedBefore = runtime_.scenesLoaded();
    return ActionResult::waitUntil(
        [this, name, pending, loadedBefore] {
          // With a load pending, the count of loaded scenes must grow first, or the old scene
          // would match when it reloads under its own name. With none pending, a scene already
          // running passes at once.
          return (!pending || runtime_.scenesLoaded() > loadedBefore) && runtime_.sceneName() == name &&
                 runtime_.framesInScene() >= 1;
        },
        framesFor(limit), "still in scene '" + runtime_.sceneName() + "' after " + args[1] + " s");
  });
  addAction("click", [this](const std::string& rest, const std::vector<std::string>&) {
    std::string why;
    GameObject* control = resolveControl(rest, why);
    if (!control) return ActionResult::fail(why);
    auto* button = control->getComponent<Button>();
    if (!button) return ActionResult::fail("'" + control->path() + "' is not a button");
    if (!button->interactable || !button->enabled()) return ActionResult::fail("'" + control->path() + "' is not interactable");
    // A script presses only what a finger could: not what a panel covers.
    if (UiSystem* ui = UiSystem::current()) {
      if (const std::string blocked = ui->whyNotTappable(*button); !blocked.empty()) return ActionResult::fail(blocked);
    }
    // Pressed directly, without pointer events; a tap is the action that goes through them.
    button->press();
    return ActionResult::done();
  });
  // Only what the key's type holds is written: no value is cut or rounded on the way.
  addAction("set-int", [](const std::string&, const std::vector<std::string>& args) {
    long long v = 0;
    // Read as a long long first, so 2147483648 is refused instead of wrapping to a negative int.
    if (args.size() != 2 || !parseInt(args[1], v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max()) {
      return ActionResult::fail("expected: set-int KEY INTEGER (-2147483648 to 2147483647)");
    }
    if (!prefs::setInt(args[0], static_cast<int>(v))) return notSaved();
    return ActionResult::done();
  });
  addAction("set-float", [](const std::string&, const std::vector<std::string>& args) {
    double v = 0;
    if (args.size() != 2 || !parseNumber(args[1], v)) {
      return ActionResult::fail("expected: set-float KEY NUMBER (a float's range)");
    }
    if (!prefs::setFloat(args[0], static_cast<float>(v))) return notSaved();
    return ActionResult::done();
  });
  addAction("expect-scene", [this](const std::string&, const std::vector<std::string>& args) {
    if (args.size() != 1) return ActionResult::fail("expected: expect-scene NAME");
    if (runtime_.sceneName() == args[0]) return ActionResult::done();
    return ActionResult::fail("the loaded scene is '" + runtime_.sceneName() + "'");
  });
  addAction("expect-int", [](const std::string&, const std::vector<std::string>& args) {
    long long want = 0;
    if (args.size() != 2 || !parseInt(args[1], want)) return ActionResult::fail("expected: expect-int KEY VALUE");
    const int found = prefs::getInt(args[0]);
    if (found == want) return ActionResult::done();
    return ActionResult::fail("found " + std::to_string(found));
  });
  // Until a stored value is what something outside the script (a browser test's fingers) brings.
  addAction("wait-int", [this, waitRange](const std::string&, const std::vector<std::string>& args) {
    long long want = 0;
    double limit = 0;
    if (args.size() != 3 || !parseInt(args[1], want) || !parseSeconds(args[2], limit)) {
      return ActionResult::fail("expected: wait-int KEY VALUE MAX_SECONDS" + waitRange);
    }
    const std::string key = args[0];
    // Key and value are captured as copies, because the condition is asked again long after this
    // call has returned.
    return ActionResult::waitUntil([key, want] { return prefs::getInt(key) == want; }, framesFor(limit),
                                   "'" + key + "' was not " + args[1] + " after " + args[2] + " s");
  });
  addAction("expect-float", [](const std::string&, const std::vector<std::string>& args) {
    double want = 0;
    if (args.size() != 2 || !parseNumber(args[1], want)) return ActionResult::fail("expected: expect-float KEY VALUE");
    const float found = prefs::getFloat(args[0]);
    // The stored value is a float and the wanted one a double: 0.1 differs slightly between the
    // two, so equality would fail.
    if (std::fabs(found - want) <= 0.0001) return ActionResult::done();
    return ActionResult::fail("found " + formatFloat(found));
  });
  // Searches inactive objects as well, unlike resolveControl, since "false" is a valid
  // expectation.
  addAction("expect-active", [this](const std::string& rest, const std::vector<std::string>&) {
    std::string path;
    std::vector<std::string> tail;
    if (!splitTrailing(rest, 1, path, tail) || (tail[0] != "true" && tail[0] != "false")) {
      return ActionResult::fail("expected: expect-active PATH true|false");
    }
    std::vector<GameObject*> named;
    GameObject* object = nullptr;
    if (path.find('/') != std::string::npos) {
      object = findByPath(runtime_.roots(), path, false);
    } else {
      for (const auto& root : runtime_.roots()) collectNamed(*root, path, false, named);
      // Every object of that name counts here, active or not, so a duplicate calls for a path.
      if (named.size() > 1) return ActionResult::fail(std::to_string(named.size()) + " objects are named '" + path + "'");
      object = named.empty() ? nullptr : named.front();
    }
    if (!object) return ActionResult::fail("no object at '" + path + "'");
    const bool active = object->activeInHierarchy();
    if (active == (tail[0] == "true")) return ActionResult::done();
    return ActionResult::fail(std::string("it is ") + (active ? "active" : "inactive"));
  });
  addAction("expect-log", [](const std::string& rest, const std::vector<std::string>&) {
    if (rest.empty()) return ActionResult::fail("expected: expect-log TEXT");
    if (log::contains(rest)) return ActionResult::done();
    return ActionResult::fail("no logged line contains it");
  });
  addAction("load", [this](const std::string&, const std::vector<std::string>& args) {
    if (args.size() != 1) return ActionResult::fail("expected: load NAME");
    // The build order is consulted only when the scene index is not negative; otherwise the name
    // goes to loadScene unchecked.
    if (runtime_.sceneIndex() >= 0 && std::find(runtime_.buildOrder().begin(), runtime_.buildOrder().end(), args[0]) ==
                                          runtime_.buildOrder().end()) {
      return ActionResult::fail("no scene '" + args[0] + "' in the build order");
    }
    runtime_.loadScene(args[0]);
    // The script goes on without waiting for the new scene; a wait-scene line does that.
    return ActionResult::done();
  });
  addAction("quit", [](const std::string&, const std::vector<std::string>&) {
    ActionResult r;
    r.kind = ActionResult::Kind::Quit;
    return r;
  });
}

}  // namespace engine
