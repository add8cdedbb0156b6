// The layout check behind the script's expect-layout: what counts as a fault, what a scene may
// allow, and where the game's area lies on a portrait screen.
#include <string>
#include <vector>

#include "RuntimeFixture.hpp"
#include "engine/ui/LayoutCheck.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace core_test;

namespace {

// A UI object: name, where it sits (anchor, position, size; pivot at the anchor), extra
// RectTransform fields, its picture and its children.
std::string box(const std::string& name, const std::string& anchor, const std::string& pos, const std::string& size,
                const std::string& rectExtra = "", const std::string& children = "",
                const std::string& picture = R"({"type": "Image"})") {
  // Anchor and pivot get the same value, so position is the offset between the parent's anchor
  // point and the same point of the box. With anchor [1, 0], position [50, 100] and size [100,
  // 100] on a canvas 1280 wide, the right edge lies at 1330 and the left at 1230. rectExtra is
  // pasted straight after the size, so it has to begin with a comma; children are bare objects
  // joined by commas, as the brackets are added here.
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchor": )" + anchor + R"(, "pivot": )" +
         anchor + R"(, "position": )" + pos + R"(, "size": )" + size + rectExtra + "}, " + picture + "]" +
         (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// The panel stretches over its whole parent, as its anchors span 0 to 1 and its size adds nothing.
// Its card covers 440 to 840 across and 210 to 510 down on a 1280x720 canvas, which the toast
// cases below count on.
const std::string shade = R"({"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
  "size": [0, 0], "layer": "shade"}, {"type": "Image", "sprite": "shade"}], "children": [)" +
                          box("Card", "[0.5, 0.5]", "[0, 0]", "[400, 300]", R"(, "layer": "backdrop")") + "]}";

// One scene and the faults it should give. The faults are compared by position, so expected has to
// follow the order in which the check reports them.
struct Case {
  const char* what;
  std::string objects;                // the canvas's children
  std::vector<std::string> expected;  // a piece of each fault line, in order; none: clean
};

// Builds a new runtime and UI for each scene it is given, so one test can run a whole table of
// them.
class LayoutCheckTest : public RuntimeFixture {
 protected:
  // Wraps the objects in a canvas, runs one frame and returns the fault lines. At the default
  // 1280x720 a pixel is one reference unit, so the numbers in a scene can be compared directly
  // with those in a fault line.
  std::vector<std::string> faults(const std::string& objects, int width = 1280, int height = 720) {
    content.write("scenes/First.json",
                  R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + objects + "]}]}");
    content.write("scenes/Second.json", R"({"objects": []})");
    // The old UI was built on the old runtime, which the next assignment destroys, so it has to go
    // first.
    ui.reset();
    runtime = std::make_unique<engine::Runtime>(content.str(), 7);
    // The scene's JSON names UI components, so their types are registered before it is loaded.
    engine::registerUiTypes(runtime->types());
    runtime->loadBuildOrder();
    EXPECT_TRUE(runtime->loadSceneNow("First"));
    ui = std::make_unique<engine::UiSystem>(*runtime);
    ui->setScreenSize(width, height);
    frames(1);
    return engine::LayoutCheck::faults(*ui, nullptr);
  }
  // The UI goes while the runtime it was built on still exists and the log's echo is still off;
  // the base then turns the echo on again.
  void TearDown() override {
    ui.reset();
    RuntimeFixture::TearDown();
  }
  std::unique_ptr<engine::UiSystem> ui;
};

TEST_F(LayoutCheckTest, NamesEachOverlapAndEachObjectOffTheScreenUnlessTheSceneAllowsIt) {
  // Stretched over its parent, the label covers its button completely; a child on its own parent
  // is no fault.
  const std::string label = R"({"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
    "anchorMax": [1, 1], "size": [0, 0]}, {"type": "Text", "text": "PLAY"}]})";
  // Worked positions, with y running down: A covers 24 to 124 across, so a B starting at 100
  // shares 24 units with it and a B starting at 124 shares none. The unallowed badge covers 664 to
  // 712 by 288 to 328 and its number 590 to 690 by 310 to 410, a shared 26x18. Coins lies wholly
  // within the plain 400x400 card and is still a fault, because that card has no backdrop layer.
  // The lower toast covers 490 to 550 down, while the panel's card ends at 510.
  const std::vector<Case> cases = {
      {"two buttons apart", box("A", "[0, 0]", "[24, 24]", "[100, 100]") + "," + box("B", "[0, 0]", "[140, 24]", "[100, 100]"), {}},
      {"two buttons on each other",
       box("A", "[0, 0]", "[24, 24]", "[100, 100]") + "," + box("B", "[0, 0]", "[100, 24]", "[100, 100]"),
       {"'Canvas/A' and 'Canvas/B' overlap (24x100 at 100,24)"}},
      {"touching edges are no overlap",
       box("A", "[0, 0]", "[24, 24]", "[100, 100]") + "," + box("B", "[0, 0]", "[124, 24]", "[100, 100]"), {}},
      {"a label on its button", box("A", "[0.5, 0.5]", "[0, 0]", "[300, 100]", "", label), {}},
      {"a badge on a tile's corner, allowed by name",
       box("Tile", "[0.5, 0.5]", "[0, 0]", "[124, 124]", "", box("Number", "[0.5, 0.5]", "[0, 0]", "[60, 60]") + "," +
                                                         box("Badge", "[1, 0]", "[10, -10]", "[48, 40]", R"(, "mayOverlap": ["Number"])")),
       {}},
      {"the same badge without the allowance",
       box("Tile", "[0.5, 0.5]", "[0, 0]", "[124, 124]", "", box("Number", "[0.5, 0.5]", "[0, 0]", "[100, 100]") + "," +
                                                         box("Badge", "[1, 0]", "[10, -10]", "[48, 40]")),
       {"'Canvas/Tile/Number' and 'Canvas/Tile/Badge' overlap"}},
      {"rows wholly on a backdrop card, drawn after it",
       box("Card", "[0.5, 0.5]", "[0, 0]", "[600, 400]", R"(, "layer": "backdrop")") + "," +
           box("Row", "[0.5, 0.5]", "[0, 0]", "[500, 80]"),
       {}},
      {"a close button half off its backdrop card",
       box("Card", "[0.5, 0.5]", "[0, 0]", "[600, 400]", R"(, "layer": "backdrop")") + "," +
           box("Close", "[0.5, 0.5]", "[300, -200]", "[80, 80]"),
       {"'Canvas/Card' and 'Canvas/Close' overlap"}},
      {"a modal panel's shade puts the HUD under it out of play", box("Coins", "[1, 0]", "[-24, 24]", "[260, 72]") + "," + shade, {}},
      {"a panel without a shade over the HUD",
       box("Coins", "[0.5, 0.5]", "[0, -150]", "[260, 72]") + "," + box("Card", "[0.5, 0.5]", "[0, 0]", "[400, 400]"),
       {"'Canvas/Coins' and 'Canvas/Card' overlap"}},
      {"a toast drawn after the panel lies on its card", shade + "," + box("Toast", "[0.5, 0.5]", "[0, 0]", "[200, 60]"), {}},
      {"a toast half off the card",
       shade + "," + box("Toast", "[0.5, 0.5]", "[0, 160]", "[200, 60]"), {"'Canvas/Panel/Card' and 'Canvas/Toast' overlap"}},
      {"what draws nothing overlaps nothing",
       box("A", "[0, 0]", "[24, 24]", "[100, 100]") + "," +
           box("Hit", "[0, 0]", "[24, 24]", "[300, 300]", "", "", R"({"type": "Image", "color": [1, 1, 1, 0]})"),
       {}},
      {"off the right edge and into the margin",
       box("Far", "[1, 0]", "[50, 100]", "[100, 100]") + "," + box("Near", "[0, 1]", "[10, -100]", "[100, 100]"),
       {"'Canvas/Far' leaves the screen (100x100 at 1230,100)", "'Canvas/Near' is inside the screen's 24-unit margin"}},
      {"a backdrop may reach the edges", box("Bar", "[0, 0]", "[0, 0]", "[1280, 150]", R"(, "layer": "backdrop")"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = faults(c.objects);
    // A wrong count ends the test here, because the loop below uses one index for both lists.
    ASSERT_EQ(found.size(), c.expected.size()) << (found.empty() ? "" : found.front());
    // Matching a piece of the line lets a case leave out the measurements where they don't matter.
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NE(found[i].find(c.expected[i]), std::string::npos) << found[i];
  }
}

// Coins hangs from the right edge of the 960-unit canvas, not of a 1280-unit one: it covers 676 to
// 936, which leaves exactly the 24-unit margin.
TEST_F(LayoutCheckTest, APortraitScreenShowsTheLandscapeGameAt4To3BetweenBars) {
  // 720x1280: a 720x540 band in the middle, the reference height across it, so 960x720 units.
  const auto found = faults(box("Coins", "[1, 0]", "[-24, 24]", "[260, 72]"), 720, 1280);
  // GoogleTest evaluates the message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(found.empty()) << found.front();
  EXPECT_FLOAT_EQ(ui->canvasSize().x, 960.0f);
  EXPECT_FLOAT_EQ(ui->canvasSize().y, 720.0f);
  // 540 pixels of band height over 720 reference units.
  EXPECT_FLOAT_EQ(ui->scale(), 0.75f);
  // A finger at the band's top-left corner is at the reference origin; the bars lie outside it.
  EXPECT_EQ(ui->toReference({0.0f, 370.0f}), glm::vec2(0.0f, 0.0f));
  // The opposite corner: 960 x 0.75 = 720 across, and 720 x 0.75 = 540 down, plus the 370-pixel
  // bar above the band, (1280 - 540) / 2.
  EXPECT_EQ(ui->toPixels({960.0f, 720.0f}), glm::vec2(720.0f, 910.0f));
}

}  // namespace
