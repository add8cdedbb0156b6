// The loading screen's fill bar against the load's progress, and a real background load.
#include <gtest/gtest.h>

#include "GameTypes.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/UiTypes.hpp"
#include "frontend/LoadLevelWithRealProgressBar.hpp"
#include "support/TempDir.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace {

// Offers just the two calls that progressBarStep makes on a load, so progress values can be set
// exactly, without a runtime.
struct FakeLoad {
  float value = 0.0f;
  bool done = false;
  float progress() const { return value; }
  bool isDone() const { return done; }
};

// A screen controller carrying the routine's three fields.
class LoaderHost : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::Image> fillImage;
  std::shared_ptr<engine::AsyncLoad> ao;
  // The routine stores the load it starts in ao, which is how the test reaches it straight after
  // calling Go.
  void Go(int index) { startRoutine(frontend::LoadLevelWithRealProgressBar(*this, Loading, fillImage, ao, index)); }
  // Registers the two references by name so that a scene file can fill them with object paths; ao
  // is left out because it exists only at run time.
  static void describe(engine::TypeRegistry& types) {
    types.add<LoaderHost>("LoaderHost").field("Loading", &LoaderHost::Loading).field("fillImage", &LoaderHost::fillImage);
  }
};

}  // namespace

TEST(ProgressBarLoader, BarShowsTheProgressAndFullOnlyAtExactlyNinetyPercent) {
  engine::Image bar;
  struct Case {
    float progress;
    float shown;
  };
  // Only a progress of exactly 0.9 is shown as full. 0.8999 and 0.95 appear as they are, so
  // testing for "at least 0.9" instead would fail the last case.
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.45f, 0.45f}, Case{0.9f, 1.0f}, Case{0.8999f, 0.8999f}, Case{0.95f, 0.95f}}) {
    FakeLoad load{c.progress, false};
    EXPECT_TRUE(frontend::progressBarStep(load, bar));
    EXPECT_FLOAT_EQ(bar.fillAmount, c.shown) << "progress " << c.progress;
  }
  // A value the step would not produce from a progress of 0.9, so any write to the bar would show.
  bar.fillAmount = 0.3f;
  FakeLoad finished{0.9f, true};
  EXPECT_FALSE(frontend::progressBarStep(finished, bar)) << "a finished load ends the routine";
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.3f) << "and the bar is not touched";
}

TEST(ProgressBarLoader, LoadsTheSceneByIndexWhileTheBarFollows) {
  testing_support::TempDir content;
  content.write("build.json", R"({"scenes": ["Shop", "Track"]})");
  content.write("scenes/Shop.json", R"({"objects": [
    {"name": "Host", "components": [{"type": "LoaderHost", "Loading": "Canvas/Loading", "fillImage": "Canvas/Loading/Bar"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Loading", "active": false, "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "Image", "fillMethod": "horizontal", "fillAmount": 0}]}]}]}]})");
  content.write("scenes/Track.json", R"({"objects": [{"name": "Finish"}]})");
  engine::Runtime runtime(content.str(), 1);
  engine::registerUiTypes(runtime.types());
  // The host type has to be known before the scene that names it is loaded.
  LoaderHost::describe(runtime.types());
  runtime.loadBuildOrder();
  ASSERT_TRUE(runtime.loadSceneNow("Shop"));
  runtime.frame(1 / 60.0f);
  auto& host = runtime.require("Host").requireComponent<LoaderHost>();
  auto& bar = *host.fillImage;
  // Index 1 is Track, the second entry in the build order.
  host.Go(1);
  EXPECT_TRUE(runtime.findByPath("Canvas/Loading")) << "the loading screen shows at once";
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);
  EXPECT_TRUE(host.ao->allowSceneActivation);
  // Otherwise the switch to Track could remove the Shop scene, and the bar with it, while it is
  // still being read.
  host.ao->allowSceneActivation = false;  // held here only to watch the bar at 0.9
  std::vector<float> seen;
  // The progress runs 0, 0.45, 0.9 and then stays at 0.9, where the load waits for permission; the
  // bar turns both of those last readings into 1.
  for (int i = 0; i < 4; ++i) {
    runtime.frame(1 / 60.0f);
    seen.push_back(bar.fillAmount);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 1.0f, 1.0f})) << "0.45 while reading, full for the last stretch";
  host.ao->allowSceneActivation = true;
  // One frame after the release is enough to switch scenes. From here on bar and host belong to
  // the scene that was left and must not be used.
  runtime.frame(1 / 60.0f);
  EXPECT_EQ(runtime.sceneName(), "Track");
}
