#include "engine/app/ScriptRunner.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"

namespace engine {
namespace {

std::string trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

std::string formatFloat(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

void collectNamed(GameObject& o, const std::string& name, bool activeOnly, std::vector<GameObject*>& out) {
  if (o.removed() || (activeOnly && !o.activeSelf())) return;
  if (o.name() == name) out.push_back(&o);
  for (const auto& c : o.children()) collectNamed(*c, name, activeOnly, out);
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, float frameSeconds) : runtime_(runtime), frameSeconds_(frameSeconds) {
  addCoreActions();
}

void ScriptRunner::addAction(const std::string& name, Action action) { actions_[name] = std::move(action); }

bool ScriptRunner::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "script " + path + " cannot be read";
    return false;
  }
  file_ = path;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const auto hash = text.find('#');
    if (hash != std::string::npos) text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) continue;
    Line line{number, "", "", {}};
    const auto space = text.find_first_of(" \t");
    line.name = text.substr(0, space);
    line.rest = space == std::string::npos ? "" : trim(text.substr(space));
    std::istringstream words(line.rest);
    for (std::string w; words >> w;) line.args.push_back(w);
    if (!actions_.count(line.name)) {
      error = "script " + path + ":" + std::to_string(number) + ": unknown action '" + line.name + "'";
      return false;
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

long ScriptRunner::framesFor(double seconds) const { return std::lround(seconds / frameSeconds_); }

ScriptRunner::State ScriptRunner::failAt(const Line& line, const std::string& why) {
  failure_ = "script " + file_ + ":" + std::to_string(line.number) + ": " + line.name + " " + line.rest + ": " + why;
  log::error(failure_);
  return State::Failed;
}

ScriptRunner::State ScriptRunner::beforeFrame() {
  while (true) {
    if (waiting_) {
      const Line& line = lines_[next_ - 1];
      if (wait_.until && wait_.until()) {
        waiting_ = false;
      } else if (wait_.frames == 0) {
        waiting_ = false;
        if (wait_.until) return failAt(line, wait_.limitMessage);
      } else {
        --wait_.frames;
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
        return State::Finished;
      case ActionResult::Kind::Wait:
        waiting_ = true;
        wait_ = std::move(result);
        break;
    }
  }
}

bool ScriptRunner::parseNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool ScriptRunner::parseInt(const std::string& text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

bool ScriptRunner::splitTrailing(const std::string& rest, std::size_t count, std::string& head,
                                 std::vector<std::string>& tail) {
  std::string remaining = trim(rest);
  tail.assign(count, "");
  for (std::size_t i = count; i > 0; --i) {
    const auto space = remaining.find_last_of(" \t");
    if (space == std::string::npos) return false;
    tail[i - 1] = remaining.substr(space + 1);
    remaining = trim(remaining.substr(0, space));
  }
  head = remaining;
  return !head.empty();
}

GameObject* ScriptRunner::resolveControl(const std::string& text, std::string& why) const {
  if (text.find('/') != std::string::npos) {
    if (GameObject* o = runtime_.findByPath(text)) return o;
    why = findByPath(runtime_.roots(), text, false) ? "the control '" + text + "' is inactive"
                                                    : "no control at path '" + text + "'";
    return nullptr;
  }
  std::vector<GameObject*> active, all;
  for (const auto& root : runtime_.roots()) {
    collectNamed(*root, text, true, active);
    collectNamed(*root, text, false, all);
  }
  std::erase_if(active, [](GameObject* o) { return !o->activeInHierarchy(); });
  if (active.size() == 1) return active.front();
  if (active.size() > 1) {
    why = std::to_string(active.size()) + " active objects are named '" + text + "'; give its path";
  } else {
    why = all.empty() ? "no object named '" + text + "'" : "the control '" + text + "' is inactive";
  }
  return nullptr;
}

void ScriptRunner::addCoreActions() {
  auto seconds = [this](const std::vector<std::string>& args, double& out) {
    return args.size() == 1 && parseNumber(args[0], out) && out >= 0;
  };
  addAction("wait", [this, seconds](const std::string&, const std::vector<std::string>& args) {
    double s = 0;
    if (!seconds(args, s)) return ActionResult::fail("expected: wait SECONDS");
    return ActionResult::waitFrames(framesFor(s));
  });
  addAction("frames", [](const std::string&, const std::vector<std::string>& args) {
    long long n = 0;
    if (args.size() != 1 || !parseInt(args[0], n) || n < 0) return ActionResult::fail("expected: frames N");
    return ActionResult::waitFrames(static_cast<long>(n));
  });
  addAction("wait-scene", [this](const std::string&, const std::vector<std::string>& args) {
    double limit = 0;
    if (args.size() != 2 || !parseNumber(args[1], limit)) return ActionResult::fail("expected: wait-scene NAME MAX_SECONDS");
    const std::string name = args[0];
    return ActionResult::waitUntil(
        [this, name] { return runtime_.sceneName() == name && runtime_.framesInScene() >= 1; }, framesFor(limit),
                                   "still in scene '" + runtime_.sceneName() + "' after " + args[1] + " s");
  });
  addAction("click", [this](const std::string& rest, const std::vector<std::string>&) {
    std::string why;
    GameObject* control = resolveControl(rest, why);
    if (!control) return ActionResult::fail(why);
    auto* button = control->getComponent<Button>();
    if (!button) return ActionResult::fail("'" + control->path() + "' is not a button");
    if (!button->interactable || !button->enabled()) return ActionResult::fail("'" + control->path() + "' is not interactable");
    button->press();
    return ActionResult::done();
  });
  auto setter = [this](bool isFloat) {
    return [isFloat](const std::string&, const std::vector<std::string>& args) {
      double v = 0;
      if (args.size() != 2 || !parseNumber(args[1], v)) return ActionResult::fail("expected: KEY VALUE");
      if (isFloat) {
        prefs::setFloat(args[0], static_cast<float>(v));
      } else {
        prefs::setInt(args[0], static_cast<int>(v));
      }
      return ActionResult::done();
    };
  };
  addAction("set-int", setter(false));
  addAction("set-float", setter(true));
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
  addAction("expect-float", [](const std::string&, const std::vector<std::string>& args) {
    double want = 0;
    if (args.size() != 2 || !parseNumber(args[1], want)) return ActionResult::fail("expected: expect-float KEY VALUE");
    const float found = prefs::getFloat(args[0]);
    if (std::fabs(found - want) <= 0.0001) return ActionResult::done();
    return ActionResult::fail("found " + formatFloat(found));
  });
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
    if (runtime_.sceneIndex() >= 0 && std::find(runtime_.buildOrder().begin(), runtime_.buildOrder().end(), args[0]) ==
                                          runtime_.buildOrder().end()) {
      return ActionResult::fail("no scene '" + args[0] + "' in the build order");
    }
    runtime_.loadScene(args[0]);
    return ActionResult::done();
  });
  addAction("quit", [](const std::string&, const std::vector<std::string>&) {
    ActionResult r;
    r.kind = ActionResult::Kind::Quit;
    return r;
  });
}

}  // namespace engine
