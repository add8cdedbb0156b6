// Hook order, activation, templates, removal and weak handles of the runtime.
#include <algorithm>

#include "RuntimeFixture.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/Template.hpp"

using namespace core_test;
using engine::GameObject;
using engine::Ref;

namespace {

// Hidden starts inactive with its own label, so an entry beginning with H: in the journal shows
// that it was woken.
const char* twoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
  {"name": "B", "components": [{"type": "Recorder", "label": "B"}],
   "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "H"}]}]}
]})";

// Matches by substring, so "start" drops the start entries of every label; the order of the rest
// is kept.
std::vector<std::string> without(const std::vector<std::string>& all, const std::string& what) {
  std::vector<std::string> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [&](const std::string& e) { return e.find(what) == std::string::npos; });
  return out;
}

}  // namespace

// Awake and enable run inside the scene load, object by object, so A is already enabled when B
// wakes. Start waits for the first frame, by which time every active object has woken.
TEST_F(RuntimeFixture, WakesEveryObjectBeforeAnyStartAndSkipsInactiveOnes) {
  start(twoObjects);
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable"}));
  frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable", "A:start", "B:start"}));
}

TEST_F(RuntimeFixture, RunsFrameHooksInOrderAndStepsPhysicsAtFiftyHertz) {
  start(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A", "recordFrames": true}]}]})");
  frames(60);
  const auto& j = journal();
  // Sixty frames of 1/60 s make one second, which is 50 steps of 0.02 s but 60 updates. The slice
  // checked below begins at index 2 to skip A:awake and A:enable, written during the load.
  EXPECT_EQ(std::count(j.begin(), j.end(), "A:step"), 50);
  EXPECT_EQ(std::count(j.begin(), j.end(), "A:update"), 60);
  // A frame of 1/60 s is shorter than a step: the first frame has none, the second has one,
  // before its per-frame and late hooks.
  EXPECT_EQ(std::vector<std::string>(j.begin() + 2, j.begin() + 9),
            (std::vector<std::string>{"A:start", "A:update", "A:late", "A:step", "A:update", "A:late", "A:step"}));
}

TEST_F(RuntimeFixture, InactiveObjectWakesWhenFirstActivatedAndStartsNextFrame) {
  start(twoObjects);
  frames(1);
  journal().clear();
  // Reached through its parent, because a lookup by name on the runtime passes over inactive
  // objects.
  GameObject* hidden = runtime->require("B").findChild("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(runtime->find("Hidden"), nullptr) << "lookups by name see active objects only";
  hidden->setActive(true);
  // Read before any frame runs, so the wake and enable must have happened inside setActive itself;
  // the start is left for the next frame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"H:awake", "H:enable"}));
  frames(1);
  EXPECT_EQ(journal().back(), "H:start");
  hidden->setActive(false);
  hidden->setActive(true);
  // The off and on again happen with no frame between them, and each writes its hook at once.
  // Filtering out the start entry leaves one awake followed by enable, disable, enable.
  EXPECT_EQ(without(journal(), "start"), (std::vector<std::string>{"H:awake", "H:enable", "H:disable", "H:enable"}))
      << "a second activation enables again but never wakes twice";
}

// Only P is switched off, yet C is disabled too, parent first. C records its frame hooks, so if it
// still ran, the three frames would add entries after the two disables.
TEST_F(RuntimeFixture, DeactivatingAParentDisablesTheWholeTree) {
  start(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "label": "P"}],
    "children": [{"name": "C", "components": [{"type": "Recorder", "label": "C", "recordFrames": true}]}]}]})");
  frames(1);
  journal().clear();
  runtime->require("P").setActive(false);
  frames(3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"P:disable", "C:disable"})) << "inactive objects do not run";
}

// The template file has to be written before start, because loading the scene resolves the
// Spawner's spawn field and a template that cannot be read refuses the whole scene.
TEST_F(RuntimeFixture, TemplateCopyIsNamedCloneAndWakesInsideTheCall) {
  content.write("templates/Crate.json", R"({"objects": [{"name": "Crate", "position": [1, 2, 3],
    "components": [{"type": "Recorder", "label": "crate", "other": "Crate/Lid"}],
    "children": [{"name": "Lid"}]}]})");
  start(R"({"objects": [{"name": "Spawner", "components": [{"type": "Recorder", "label": "S", "spawn": "Crate"}]}]})");
  auto tmpl = recorder("Spawner").spawn;
  ASSERT_TRUE(tmpl);
  journal().clear();
  auto& copy = runtime->instantiate(*tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name(), "Crate(Clone)");
  // No frame has run since the copy was made, so a caller of instantiate gets back an object that
  // is already awake and enabled.
  EXPECT_EQ(journal(), (std::vector<std::string>{"crate:awake", "crate:enable"}));
  EXPECT_EQ(copy.requireComponent<Recorder>().other.get(), copy.findChild("Lid"))
      << "references inside a template point into the copy, not the template";
  EXPECT_EQ(runtime->instantiate(*tmpl).position(), glm::vec3(1, 2, 3)) << "a plain copy keeps the template's pose";
  // The copy's name is built from the template's name field at the time of the call, so a later
  // rename shows in new copies.
  tmpl->name = "Renamed";
  EXPECT_EQ(runtime->instantiate(*tmpl).name(), "Renamed(Clone)");
}

// destroy only marks the object: until the frame ends it can still be found and its handle still
// reads as present. The journal is cleared after the call, so the disable and destroy entries it
// then holds were both written during the frame.
TEST_F(RuntimeFixture, RemovalHappensAtTheEndOfTheFrameAndHandlesThenReadMissing) {
  start(twoObjects);
  frames(1);
  Ref<GameObject> a = Ref<GameObject>::to(runtime->find("A"));
  Ref<Recorder> rec = Ref<Recorder>::to(&recorder("A"));
  runtime->destroy(*a);
  EXPECT_TRUE(a) << "still there until the frame ends";
  EXPECT_NE(runtime->find("A"), nullptr);
  journal().clear();
  frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(rec);
  EXPECT_EQ(runtime->find("A"), nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:disable", "A:destroy"}));
  // The handle checks its target when used and throws. callHandler depends on this to stop a
  // handler at the faulty step and log it.
  EXPECT_THROW(rec->Count(), engine::BrokenScene) << "using a missing handle is a broken scene, not a crash";
}

// The parent is both moved and turned, so local and world positions differ. A detach that kept the
// local numbers would put the camera at (0, 2, -5) and fail the distance check.
TEST_F(RuntimeFixture, DetachingHappensAtOnceAndKeepsTheWorldPose) {
  start(R"({"objects": [{"name": "Car", "position": [10, 0, 0], "rotation": [0, 90, 0],
    "children": [{"name": "CarCam", "position": [0, 2, -5]}]}]})");
  GameObject& cam = runtime->require("Car").requireChild("CarCam");
  const glm::vec3 before = cam.position();
  cam.setParent(nullptr);
  EXPECT_EQ(cam.parent(), nullptr);
  EXPECT_EQ(runtime->require("Car").childCount(), 0u);
  EXPECT_NEAR(glm::distance(cam.position(), before), 0.0f, 1e-4f);
  EXPECT_EQ(runtime->find("CarCam"), &cam) << "a detached object is a top-level object of the scene";
}

// A belongs to the scene and goes with it, while B is marked to survive and is still found beside
// C. The last part goes back by build index instead of by name, and C, which was not marked, is
// dropped in its turn.
TEST_F(RuntimeFixture, SceneChangeDropsTheOldSceneAndKeepsSurvivors) {
  start(twoObjects, R"({"objects": [{"name": "C", "components": [{"type": "Recorder", "label": "C"}]}]})");
  frames(1);
  // Being static, this handle outlives the runtime and the scene it points into, so it has to turn
  // to missing by itself when the object goes; nothing here resets it.
  static Ref<Recorder> slot;  // a process-wide slot, as controllers keep them
  slot = Ref<Recorder>::to(&recorder("A"));
  runtime->dontDestroyOnLoad(runtime->require("B"));
  runtime->loadScene("Second");
  EXPECT_EQ(runtime->sceneName(), "First") << "the change waits for the end of the frame";
  frames(1);
  EXPECT_EQ(runtime->sceneName(), "Second");
  EXPECT_EQ(runtime->sceneIndex(), 1);
  EXPECT_FALSE(slot) << "a slot naming an object of the old scene reads as missing";
  EXPECT_NE(runtime->find("B"), nullptr);
  EXPECT_NE(runtime->find("C"), nullptr);
  runtime->loadScene(0);
  frames(1);
  EXPECT_EQ(runtime->sceneName(), "First");
  EXPECT_EQ(runtime->find("C"), nullptr);
}

// The build order written by the fixture has two scenes, so 0 and 1 are the valid indexes and 9 is
// outside. Both bad requests are logged and dropped without a throw, and no change is left pending
// for the end of the frame.
TEST_F(RuntimeFixture, UnknownSceneIsRefusedAndTheGameStaysWhereItIs) {
  start(twoObjects);
  runtime->loadScene("Nowhere");
  runtime->loadScene(9);
  frames(1);
  EXPECT_EQ(runtime->sceneName(), "First");
  EXPECT_TRUE(engine::log::contains("scene 'Nowhere' is not in the build order"));
  EXPECT_TRUE(engine::log::contains("no scene at build index 9"));
}
