/*
 * Drives the game frame by frame: frame() advances the clocks, then runs starts, physics steps,
 * updates, delayed handlers, routines, late updates, rendering and audio. Removals and scene
 * changes requested through destroy() and loadScene() wait for endOfFrame(), so the objects a hook
 * is using stay in place until then. Component hooks run through guard(), which logs a broken
 * lookup and lets the frame go on. wakeTree() puts components on the live and pending-start lists
 * as weak handles; runStarts() and runHook() walk those lists by index because hooks may make them
 * grow.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/ContentName.hpp"
#include "engine/data/ObjectBuilder.hpp"
#include "engine/data/Template.hpp"

namespace engine {

struct SceneData {
  nlohmann::json json;
};

// range(0, 3) gives 0, 1 or 2. An empty or reversed range gives `min`, because the standard
// distribution requires its lower bound not to exceed the upper one.
int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(engine_);
}

Runtime::Runtime(std::string contentDir, std::uint64_t seed)
    : contentDir_(std::move(contentDir)),
      types_(std::make_unique<TypeRegistry>()),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      random_(seed) {}

// The logic_error for an unregistered type is not among the exceptions guard() catches, so it
// passes through a running hook instead of being logged there.
const TypeInfo& Runtime::typeInfo(std::type_index type) const {
  if (const TypeInfo* info = types_->find(type)) return *info;
  throw std::logic_error(std::string("component type not registered: ") + type.name());
}

Runtime::~Runtime() {
  // Objects go without hooks: the systems they would call may already be gone.
  sceneRoots_.clear();
  persistentRoots_.clear();
}

void Runtime::removeSystem(System* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

namespace {

// A name from a data file as an error line may show it: no control bytes, not too long.
std::string printable(const std::string& name) {
  std::string out = name.substr(0, 80);
  for (char& c : out) c = static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return name.size() > out.size() ? out + "..." : out;
}

}  // namespace

// The position of a name in the array becomes its build index, which loadScene(int) and
// loadSceneAsync() take. Entries are checked here, so later code can turn a listed name into a
// path without checking it again.
void Runtime::loadBuildOrder() {
  const std::string file = contentPath("build.json");
  auto data = readJsonFile(file);
  if (!data.is_object() || !data.contains("scenes") || !data["scenes"].is_array() || data["scenes"].empty()) {
    throw LoadError(file + ": /scenes: expected a non-empty array of scene names");
  }
  buildOrder_.clear();
  for (std::size_t i = 0; i < data["scenes"].size(); ++i) {
    if (!data["scenes"][i].is_string()) throw LoadError(file + ": /scenes/" + std::to_string(i) + ": expected a text");
    std::string name = data["scenes"][i].get<std::string>();
    // A scene name becomes the path of its file: it must stay inside the scenes folder.
    if (!isContentName(name)) {
      throw LoadError(file + ": /scenes/" + std::to_string(i) + ": '" + printable(name) +
                      "' is not a scene name (plain names joined by /, no '..' or '.')");
    }
    buildOrder_.push_back(std::move(name));
  }
}

int Runtime::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < buildOrder_.size(); ++i) {
    if (buildOrder_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Records the request for endOfFrame(), so the calling handler finishes in the old scene. A second
// valid request in the same frame replaces the first; an unknown name leaves an earlier request
// standing.
void Runtime::loadScene(const std::string& name) {
  if (indexOf(name) < 0) {
    log::error("scene '" + name + "' is not in the build order");
    return;
  }
  requestedScene_ = name;
}

void Runtime::loadScene(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= buildOrder_.size()) {
    log::error("no scene at build index " + std::to_string(index));
    return;
  }
  requestedScene_ = buildOrder_[static_cast<std::size_t>(index)];
}

std::shared_ptr<AsyncLoad> Runtime::loadSceneAsync(int index) {
  auto load = std::make_shared<AsyncLoad>();
  if (index < 0 || static_cast<std::size_t>(index) >= buildOrder_.size()) {
    log::error("no scene at build index " + std::to_string(index));
    load->done_ = true;  // nothing will come: a waiting loader finishes instead of hanging
    return load;
  }
  load->index_ = index;
  asyncLoad_ = load;
  return load;
}

// Switches at once. A file that cannot be read or built is logged and gives false, with the
// current scene untouched, because replaceScene() builds before it removes.
bool Runtime::loadSceneNow(const std::string& name) {
  const int index = indexOf(name);
  if (index < 0) {
    log::error("scene '" + name + "' is not in the build order");
    return false;
  }
  try {
    replaceScene(name, index, SceneData{readJsonFile(contentPath("scenes/" + name + ".json"))});
    return true;
  } catch (const LoadError& e) {
    log::error(e.what());
    return false;
  }
}

std::vector<std::shared_ptr<GameObject>> Runtime::buildScene(const std::string& name, const SceneData& data) {
  LoadContext ctx(*this, *templates_, contentPath("scenes/" + name + ".json"));
  return buildObjects(data.json, ctx);
}

void Runtime::replaceScene(const std::string& name, int index, const SceneData& data) {
  auto roots = buildScene(name, data);  // a refused file leaves the current scene running
  // Walks a copy, since onDestroy hooks may change the root list. With `unloading` set,
  // removeTree() leaves the lists alone and the clear below empties them in one go. Persistent
  // roots are not visited.
  for (auto& root : std::vector(sceneRoots_)) removeTree(*root, true);
  sceneRoots_.clear();
  delayed_.clear();
  routines_.clear();
  // Hooks of the unload may have queued objects that are gone by now; requests for surviving
  // objects stay queued.
  std::erase_if(pendingObjectRemovals_, [](const auto& o) { return o->removed(); });
  sceneName_ = name;
  sceneIndex_ = index;
  framesInScene_ = 0;
  ++scenesLoaded_;
  // Attaching comes before any waking, so an awake() in the first root can already find objects
  // under the last one. Systems hear of the change in between, before the new scene's hooks run.
  for (auto& root : roots) attachRoot(root);
  for (auto& system : systems_) system->sceneChanged();
  for (auto& root : roots) {
    // Hooks of an earlier root may have detached or deactivated this one, so both are checked
    // again just before waking.
    if (root->attached_ && root->activeSelf()) wakeTree(*root);
  }
}

// A new child keeps its world pose when parented, so it starts at the world origin and not at its
// parent's place.
GameObject& Runtime::createObject(const std::string& name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, name);
  if (parent) {
    object->setParent(parent);
  } else {
    attachRoot(object);
  }
  return *object;
}

// Takes the pose written in the template, with rotation in Euler degrees turned into a quaternion.
// A missing position or rotation counts as zero.
GameObject& Runtime::instantiate(const Template& tmpl, GameObject* parent) {
  const nlohmann::json root = tmpl.data();
  const auto& spec = root["objects"][0];
  glm::vec3 pos(0.0f), euler(0.0f);
  if (spec.contains("position")) pos = {spec["position"][0], spec["position"][1], spec["position"][2]};
  if (spec.contains("rotation")) euler = {spec["rotation"][0], spec["rotation"][1], spec["rotation"][2]};
  return instantiate(tmpl, pos, glm::quat(glm::radians(euler)), parent);
}

GameObject& Runtime::instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                 GameObject* parent) {
  LoadContext ctx(*this, *templates_, tmpl.file);
  auto object = buildObjects(tmpl.data(), ctx).front();  // checked when the template was loaded
  object->setName(tmpl.name + "(Clone)");
  // Both are local values: position x = 2 under an unrotated, unscaled parent at x = 10 puts the
  // object at world x = 12.
  object->localPosition = position;
  object->localRotation = rotation;
  if (parent) {
    const bool wasActive = object->active_;
    object->active_ = false;  // wake once, after it has its place
    object->setParent(parent, false);
    object->setActive(wasActive);
  } else {
    attachRoot(object);
    if (object->activeSelf()) wakeTree(*object);
  }
  return *object;
}

// Queues the object for finishRemovals(); until then lookups still find it and its hooks still
// run. Asking twice in a frame queues it once.
void Runtime::destroy(GameObject& object) {
  auto self = object.shared_from_this();
  if (std::find(pendingObjectRemovals_.begin(), pendingObjectRemovals_.end(), self) == pendingObjectRemovals_.end()) {
    pendingObjectRemovals_.push_back(self);
  }
}

// Duplicates are let in here, as finishRemovals() skips a component already marked removed.
void Runtime::destroy(Component& component) {
  pendingComponentRemovals_.push_back(component.shared_from_this());
}

// Moves the whole tree holding `object`, since survival is decided per root. Nothing happens if
// that root is already persistent or not attached to the scene.
void Runtime::dontDestroyOnLoad(GameObject& object) {
  GameObject& top = object.root();
  auto self = top.shared_from_this();
  auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), self);
  if (it == sceneRoots_.end()) return;
  sceneRoots_.erase(it);
  persistentRoots_.push_back(self);
}

// Visits parents before children, in child order, and scene roots before persistent ones. An
// inactive object hides everything below it. This order decides which of several equal names or
// tags find() and findWithTag() return.
void Runtime::visitActive(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf() || o.removed()) return;
    visit(o);
    for (const auto& c : o.children()) walk(*c);
  };
  for (const auto& r : sceneRoots_) walk(*r);
  for (const auto& r : persistentRoots_) walk(*r);
}

std::vector<std::shared_ptr<GameObject>> Runtime::roots() const {
  auto all = sceneRoots_;
  all.insert(all.end(), persistentRoots_.begin(), persistentRoots_.end());
  return all;
}

GameObject* Runtime::find(const std::string& name) const {
  GameObject* found = nullptr;
  visitActive([&](GameObject& o) {
    // The walk cannot be stopped early, so `!found` keeps the first match from being overwritten
    // by later ones.
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

GameObject* Runtime::findWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  visitActive([&](GameObject& o) {
    if (!found && o.tag() == tag) found = &o;
  });
  return found;
}

GameObject& Runtime::require(const std::string& name) const {
  if (GameObject* o = find(name)) return *o;
  throw BrokenScene("no active object named '" + name + "'");
}

GameObject& Runtime::requireWithTag(const std::string& tag) const {
  if (GameObject* o = findWithTag(tag)) return *o;
  throw BrokenScene("no active object tagged '" + tag + "'");
}

GameObject* Runtime::findByPath(const std::string& path) const { return engine::findByPath(roots(), path, true); }

// Returns false when the call was stopped part way; what it did up to that point stays done. Only
// BrokenScene and LoadError end here, any other exception goes on to the caller. `component` may
// be null, and the log line then names just `what`.
bool Runtime::guard(const Component* component, std::string_view what, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const BrokenScene& e) {
    std::string who = component ? component->type().name + "." + std::string(what) + " on '" +
                                      component->gameObject().path() + "'"
                                : std::string(what);
    log::error(who + " stopped: " + e.what());
  } catch (const LoadError& e) {
    log::error(std::string(what) + " stopped: " + e.what());
  }
  return false;
}

void Runtime::callHandler(Component& component, const std::string& handler, std::optional<int> arg) {
  const HandlerInfo* info = component.type().handler(handler);
  if (!info) {
    log::error(component.type().name + " has no handler '" + handler + "'");
    return;
  }
  // A handler called without an argument receives 0.
  guard(&component, handler, [&] { info->call(component, arg.value_or(0)); });
}

// The name is checked now, so a wrong one is logged at the call that made it and not seconds
// later. The due moment is in game time, so a time scale of 0.5 doubles the real wait.
void Runtime::schedule(Component& component, const std::string& handler, float seconds) {
  if (!component.type().handler(handler)) {
    log::error(component.type().name + " has no handler '" + handler + "' to schedule");
    return;
  }
  delayed_.push_back({component.weak_from_this(), handler, time_.time + seconds, delayedOrder_++});
}

// A step that finishes at once, or is stopped by guard(), leaves `more` false and is never stored.
void Runtime::addRoutine(Component& component, std::function<bool()> step) {
  bool more = false;
  guard(&component, "routine", [&] { more = step(); });
  if (more) routines_.push_back({component.weak_from_this(), std::move(step)});
}

// Live means that the topmost ancestor is attached; an object still being built, or a child of
// one, is not.
bool Runtime::isLive(const GameObject& object) const {
  const GameObject* o = &object;
  while (o->parent_) o = o->parent_;
  return o->attached_ && !o->removed_;
}

void Runtime::attachRoot(const std::shared_ptr<GameObject>& object) {
  object->attached_ = true;
  sceneRoots_.push_back(object);
}

void Runtime::detachRoot(GameObject& object) {
  object.attached_ = false;
  auto drop = [&](auto& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &object; }), list.end());
  };
  drop(sceneRoots_);
  drop(persistentRoots_);
}

// Each component gets awake() and then onEnable() before the next one's turn, and an object's
// components go before its children. Calling it again on an awake tree is harmless, because the
// component flags let each awake() run once.
void Runtime::wakeTree(GameObject& object) {
  if (!object.activeInHierarchy() || object.removed()) return;
  auto keep = object.shared_from_this();
  // A copy is walked because hooks may add or remove components; the test below then skips those
  // removed, moved or switched off by an earlier hook.
  for (auto& c : std::vector(object.components_)) {
    if (c->removed_ || c->owner_ != &object || !object.activeInHierarchy()) continue;
    if (!c->awoken_) {
      // Set before the hook runs, so an awake() that leads back into wakeTree() cannot wake the
      // same component twice.
      c->awoken_ = true;
      live_.push_back(c);
      pendingStart_.push_back(c);
      guard(c.get(), "awake", [&] { c->awake(); });
    }
    // awake() may have disabled or removed the component or its object, so everything is tested
    // again.
    if (c->enabled_ && !c->enableDelivered_ && !c->removed_ && object.activeInHierarchy()) enableComponent(*c);
  }
  for (auto& child : std::vector(object.children_)) {
    if (child->parent_ == &object && child->activeSelf()) wakeTree(*child);
  }
}

void Runtime::enableComponent(Component& component) {
  if (component.enableDelivered_) return;
  // Flipping the flag before the call makes a nested enable return at once, and keeps onEnable()
  // and onDisable() strictly alternating.
  component.enableDelivered_ = true;
  guard(&component, "onEnable", [&] { component.onEnable(); });
}

void Runtime::disableComponent(Component& component) {
  if (!component.enableDelivered_) return;
  component.enableDelivered_ = false;
  guard(&component, "onDisable", [&] { component.onDisable(); });
}

void Runtime::disableTree(GameObject& object) {
  for (auto& c : std::vector(object.components_)) disableComponent(*c);
  for (auto& child : std::vector(object.children_)) {
    if (child->activeSelf()) disableTree(*child);
  }
}

// Children go before their parent, and onDisable() comes before onDestroy(). A component that
// never woke gets neither hook. Each component is marked removed after its onDestroy(), so handles
// to it still work inside that hook.
void Runtime::removeTree(GameObject& object, bool unloading) {
  if (object.removed_) return;
  auto keep = object.shared_from_this();
  for (auto& child : std::vector(object.children_)) removeTree(*child, unloading);
  for (auto& c : std::vector(object.components_)) {
    disableComponent(*c);
    if (c->awoken_) guard(c.get(), "onDestroy", [&] { c->onDestroy(); });
    c->removed_ = true;
  }
  object.removed_ = true;
  if (!unloading) {
    if (object.parent_) {
      auto& siblings = object.parent_->children_;
      // `keep` holds the object alive here, where its parent may give up the last other owner.
      siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
      object.parent_ = nullptr;
    } else {
      detachRoot(object);
    }
  }
}

template <class Hook>
void Runtime::runHook(std::string_view name, Hook hook) {
  for (std::size_t i = 0; i < live_.size(); ++i) {
    auto c = live_[i].lock();
    // Components woken during this pass join the end of `live_` but are skipped, as they have not
    // had start() yet. runStarts() takes them up next frame.
    if (!c || c->removed_ || !c->started_ || !c->isActiveAndEnabled()) continue;
    guard(c.get(), name, [&] { hook(*c); });
  }
}

void Runtime::runStarts() {
  // Starts can wake more objects; those start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    auto c = pendingStart_[i].lock();
    if (!c || c->removed_ || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    guard(c.get(), "start", [&] { c->start(); });
  }
  // Components that are inactive or disabled stay pending and start in the first frame that finds
  // them active.
  std::erase_if(pendingStart_, [](const auto& w) {
    auto c = w.lock();
    return !c || c->removed_ || c->started_;
  });
}

void Runtime::runDelayed() {
  constexpr double slack = 1e-6;  // sums of frame times must not miss a handler due this frame
  // Due entries are moved out before any handler runs, so handlers can schedule freely. One that
  // schedules itself with a delay of 0 runs again next frame and cannot loop within this one.
  std::vector<Delayed> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= time_.time + slack) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  // Handlers due at the same moment run in the order they were scheduled.
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& d : due) {
    auto c = d.component.lock();
    if (!c || c->removed_) continue;
    callHandler(*c, d.handler, std::nullopt);
  }
}

void Runtime::runRoutines() {
  for (std::size_t i = 0; i < routines_.size();) {
    auto c = routines_[i].component.lock();
    bool more = false;
    // A routine whose object is inactive ends for good rather than pausing, because `more` stays
    // false. Disabling only the component does not stop it.
    if (c && !c->removed_ && c->gameObject().activeInHierarchy()) {
      auto step = routines_[i].step;  // the step may add routines and move the list
      guard(c.get(), "routine", [&] { more = step(); });
    }
    if (more) {
      ++i;
    } else {
      // The next routine slides into slot `i`, so the index stays.
      routines_.erase(routines_.begin() + static_cast<long>(i));
    }
  }
}

// The share of a physics step left over after the last whole one: 0.005 s of a 0.02 s step gives
// 0.25. The loop's tolerance can leave the accumulator just below zero, which the clamp turns into
// 0.
float Runtime::physicsAlpha() const {
  return static_cast<float>(std::clamp(physicsAccumulator_ / time_.fixedDeltaTime, 0.0, 1.0));
}

void Runtime::frame(float deltaSeconds) {
  time_.unscaledDeltaTime = deltaSeconds;
  // At time scale 0 game time stands still, so no physics time builds up and delayed handlers
  // wait, while update() still runs with a zero delta.
  time_.deltaTime = deltaSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += deltaSeconds;
  ++time_.frameCount;
  ++framesInScene_;
  for (auto* s : std::vector(systems_)) s->beginFrame();
  runStarts();

  physicsAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  // With a step of 0.02 s, a frame of 0.05 s runs two steps and carries 0.01 s over. The small
  // tolerance keeps rounding from pushing a step that is due into the next frame.
  while (physicsAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
    physicsAccumulator_ -= time_.fixedDeltaTime;
    // Code reading deltaTime inside a physics step sees the step length; the frame's own value is
    // put back after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    runHook("fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    for (auto* s : systems_) s->physicsStep();
  }
  time_.deltaTime = frameDelta;

  runHook("update", [](Component& c) { c.update(); });
  runDelayed();
  runRoutines();
  runHook("lateUpdate", [](Component& c) { c.lateUpdate(); });
  for (auto* s : systems_) s->render();
  // Audio gets unscaled time, so it keeps advancing while the game is paused or slowed.
  for (auto* s : systems_) s->audio(time_.unscaledDeltaTime);
  endOfFrame();
}

void Runtime::finishRemovals() {
  // The list is moved out first, so components destroyed by these hooks wait for the next frame.
  // Objects they destroy still go in this pass, as the object list is taken afterwards.
  auto components = std::move(pendingComponentRemovals_);
  for (auto& c : components) {
    if (c->removed_) continue;
    disableComponent(*c);
    if (c->awoken_) guard(c.get(), "onDestroy", [&] { c->onDestroy(); });
    c->removed_ = true;
    auto& list = c->owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  }
  auto objects = std::move(pendingObjectRemovals_);
  for (auto& o : objects) removeTree(*o, false);
  std::erase_if(live_, [](const auto& w) {
    auto c = w.lock();
    return !c || c->removed_;
  });
}

// Does one stage per frame, so a load takes at least three frame ends. Progress reads 0.45 after
// reading and 0.9 after the trial build, whose objects are thrown away, and stays there until
// activation is allowed.
void Runtime::advanceAsync() {
  auto load = asyncLoad_;
  if (!load || load->done_) return;
  const std::string& name = buildOrder_[static_cast<std::size_t>(load->index_)];
  const std::string file = contentPath("scenes/" + name + ".json");
  try {
    switch (load->stage_) {
      case 0:  // read the file
        load->data_ = std::make_shared<const SceneData>(SceneData{readJsonFile(file)});
        load->progress_ = 0.45f;
        load->stage_ = 1;
        break;
      case 1: {  // check it by a trial build, so activation cannot fail
        LoadContext ctx(*this, *templates_, file);
        buildObjects(load->data_->json, ctx);
        load->progress_ = 0.9f;
        load->stage_ = 2;
        break;
      }
      default:
        if (!load->allowSceneActivation) break;
        // Cleared before the switch, so that an async load started by the new scene's awake() is
        // not wiped. The local `load` keeps this one alive.
        asyncLoad_.reset();
        replaceScene(name, load->index_, *load->data_);
        load->done_ = true;
        load->progress_ = 1.0f;
        break;
    }
  } catch (const LoadError& e) {
    log::error(e.what());
    asyncLoad_.reset();
    load->done_ = true;
  }
}

// Removals come first, so destroyed objects are gone before a scene change. A direct scene request
// cancels an async load in progress.
void Runtime::endOfFrame() {
  finishRemovals();
  if (!requestedScene_.empty()) {
    const std::string name = std::move(requestedScene_);
    // A moved-from string has no guaranteed value, so it is emptied explicitly. Doing this before
    // the load keeps a request made by the new scene's hooks for the next frame.
    requestedScene_.clear();
    asyncLoad_.reset();
    loadSceneNow(name);
    return;
  }
  advanceAsync();
}

}  // namespace engine
