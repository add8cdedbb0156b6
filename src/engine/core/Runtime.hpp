// The runtime: the loaded scene and the objects that survive scene changes, the frame loop,
// delayed handlers and routines, game time, the seeded random source and the build order.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"

namespace engine {

class TypeRegistry;
struct TypeInfo;
struct Template;
class TemplateLibrary;
struct SceneData;  // a scene file's data, private to the runtime

struct Time {
  double time = 0.0;             // scaled game seconds since start
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;        // of this frame, scaled (fixedDeltaTime inside a physics step)
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;  // physics at 50 Hz
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;
};

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  void reseed(std::uint64_t seed) { engine_.seed(seed); }
  // An integer from `min` up to but not including `maxExclusive`.
  int range(int min, int maxExclusive);
  float range(float min, float max);

 private:
  std::mt19937_64 engine_;
};

// A scene being read in the background of the frames; progress rises to 0.9 while the data is
// read and built, then activation follows and `done` is set.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Runtime;
  int index_ = -1;
  int stage_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
  std::shared_ptr<const SceneData> data_;  // the file as read, until it is built
};

// Engine facilities outside the core (physics, drawing, sound) join the frame through this.
class System {
 public:
  virtual ~System() = default;
  // Before anything of the frame runs: between two frames, outside every handler.
  virtual void beginFrame() {}
  virtual void physicsStep() {}
  virtual void render() {}
  virtual void audio(float) {}
  virtual void sceneChanged() {}
};

class Runtime {
 public:
  explicit Runtime(std::string contentDir, std::uint64_t seed = 1);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Declared in engine/core/TypeRegistry.hpp and engine/data/Template.hpp: include them where
  // types are registered or templates read.
  TypeRegistry& types() { return *types_; }
  const TypeRegistry& types() const { return *types_; }
  TemplateLibrary& templates() { return *templates_; }
  // The registered type behind a C++ component type; throws std::logic_error when there is none.
  const TypeInfo& typeInfo(std::type_index type) const;
  std::string contentPath(const std::string& relative) const { return contentDir_ + "/" + relative; }
  const std::string& contentDir() const { return contentDir_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  void addSystem(System* system) { systems_.push_back(system); }
  void removeSystem(System* system);

  // Build order from "<content>/build.json"; scene files are "<content>/scenes/<name>.json".
  void loadBuildOrder();
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // Frames run since the loaded scene replaced the last one (its start runs in the first).
  std::uint64_t framesInScene() const { return framesInScene_; }
  // Scenes loaded since start; a load asked for and not yet done (at the end of this frame, or
  // a loader's) is pending.
  std::uint64_t scenesLoaded() const { return scenesLoaded_; }
  bool sceneLoadPending() const { return !requestedScene_.empty() || asyncLoad_ != nullptr; }
  // Replaces the scene at the end of the frame; an unknown name or index is logged and ignored.
  void loadScene(const std::string& name);
  // Asks the app to end after this frame (a quit button); nothing else stops.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void loadScene(int index);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
  // Loads a scene now, outside any frame: the start-up path and tests.
  bool loadSceneNow(const std::string& name);

  // Objects. Created objects belong to the loaded scene unless marked to survive.
  GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
  // Copies a template: the copy is named after the template with "(Clone)" and wakes now.
  GameObject& instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);
  GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);
  // Removal happens at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  void dontDestroyOnLoad(GameObject& object);

  // Lookups see active objects of the scene and of the surviving set.
  GameObject* find(const std::string& name) const;
  GameObject* findWithTag(const std::string& tag) const;
  GameObject& require(const std::string& name) const;  // throws BrokenScene
  GameObject& requireWithTag(const std::string& tag) const;
  // Names from a top-level object joined by '/' (active objects only).
  GameObject* findByPath(const std::string& path) const;
  void visitActive(const std::function<void(GameObject&)>& visit) const;
  std::vector<std::shared_ptr<GameObject>> roots() const;

  // One whole frame: starts, physics steps, per-frame hooks, delayed handlers, routines,
  // late hooks, systems' drawing and sound, then removals and scene change.
  void frame(float deltaSeconds);
  // How far game time has gone past the last physics step, as a fraction of a step.
  float physicsAlpha() const;

  // Runs `call` for a hook or handler of `component`; a broken scene stops it with an error line.
  bool guard(const Component* component, std::string_view what, const std::function<void()>& call);
  void callHandler(Component& component, const std::string& handler, std::optional<int> arg);

  // Set when an object wakes, used by Component::invoke and startRoutine.
  void schedule(Component& component, const std::string& handler, float seconds);
  void addRoutine(Component& component, std::function<bool()> step);

  // Hooks for the runtime's own bookkeeping, called by GameObject.
  void wakeTree(GameObject& object);
  void disableTree(GameObject& object);
  void enableComponent(Component& component);
  void disableComponent(Component& component);
  bool isLive(const GameObject& object) const;
  void attachRoot(const std::shared_ptr<GameObject>& object);
  void detachRoot(GameObject& object);

 private:
  bool quitRequested_ = false;
  struct Delayed {
    std::weak_ptr<Component> component;
    std::string handler;
    double due;
    std::uint64_t order;
  };
  struct Routine {
    std::weak_ptr<Component> component;
    std::function<bool()> step;
  };
  template <class Hook>
  void runHook(std::string_view name, Hook hook);
  void runStarts();
  void runDelayed();
  void runRoutines();
  void endOfFrame();
  void advanceAsync();
  void finishRemovals();
  void replaceScene(const std::string& name, int index, const SceneData& data);
  std::vector<std::shared_ptr<GameObject>> buildScene(const std::string& name, const SceneData& data);
  int indexOf(const std::string& name) const;
  void removeTree(GameObject& object, bool unloading);

  std::string contentDir_;
  std::unique_ptr<TypeRegistry> types_;
  std::unique_ptr<TemplateLibrary> templates_;
  Time time_;
  Random random_;
  std::vector<System*> systems_;
  std::vector<std::string> buildOrder_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  std::uint64_t framesInScene_ = 0;
  std::uint64_t scenesLoaded_ = 0;
  std::vector<std::shared_ptr<GameObject>> sceneRoots_;
  std::vector<std::shared_ptr<GameObject>> persistentRoots_;
  std::vector<std::weak_ptr<Component>> live_;  // woken components, in wake order
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::shared_ptr<GameObject>> pendingObjectRemovals_;
  std::vector<std::shared_ptr<Component>> pendingComponentRemovals_;
  std::vector<Delayed> delayed_;
  std::uint64_t delayedOrder_ = 0;
  std::vector<Routine> routines_;
  std::string requestedScene_;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  double physicsAccumulator_ = 0.0;
};

}  // namespace engine

namespace engine {
template <class T>
T& GameObject::addComponent() {
  auto component = std::make_shared<T>();
  addComponent(component, runtime_->typeInfo(typeid(T)));
  return *component;
}
}  // namespace engine
