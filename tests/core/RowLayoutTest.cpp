// A row lays out its shown children side by side, centred in it: the bay marks of a level with
// three bays sit under the middle of the gauge, not at its left end.
#include "RuntimeFixture.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace core_test;

TEST(RowLayout, ShownChildrenAreCentredSpacingApartAndHiddenOnesTakeNoRoom) {
  testing_support::TempDir content;
  content.write("build.json", R"({"scenes": ["First"]})");
  std::string marks;
  for (int i = 1; i <= 5; ++i) {
    marks += std::string(i > 1 ? "," : "") + R"({"name": "Bay)" + std::to_string(i) + R"(", "active": )" +
             (i <= 3 ? "true" : "false") + R"(, "components": [{"type": "RectTransform", "size": [44, 44]}, {"type": "Image"}]})";
  }
  content.write("scenes/First.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Marks", "components": [{"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0], "position": [0, 70],
      "size": [260, 48]}, {"type": "RowLayout", "spacing": 8}], "children": [)" + marks + "]}]}]}");
  engine::Runtime runtime(content.str(), 1);
  engine::registerUiTypes(runtime.types());
  runtime.loadBuildOrder();
  ASSERT_TRUE(runtime.loadSceneNow("First"));
  engine::UiSystem ui(runtime);
  ui.setScreenSize(1024, 768);  // 960 units across: the row's middle is at 480
  runtime.frame(1.0f / 60.0f);
  ui.layout();
  engine::GameObject* row = runtime.require("Canvas").findChild("Marks");
  const float expectedLeft[] = {480.0f - 74.0f, 480.0f - 22.0f, 480.0f + 30.0f};  // 3 x 44 + 2 x 8 = 148 wide
  for (int i = 0; i < 3; ++i) {
    const auto& r = row->child(i).requireComponent<engine::RectTransform>().rect();
    EXPECT_NEAR(r.x, expectedLeft[i], 0.01f) << "Bay" << i + 1;
    EXPECT_NEAR(r.y, 70.0f + 2.0f, 0.01f);
  }
}
