// Keyboard focus: it starts on the screen's main action, follows the arrow keys to the nearest
// control that way, moves to a panel's main action when the panel covers it and comes back.
#include "RuntimeFixture.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace core_test;

namespace {

// A row of three buttons across the middle, PLAY the main action; one more under PLAY; a
// modal panel, closed, with its own main action.
const char* screen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Rate", "components": [{"type": "RectTransform", "position": [-300, 0], "size": [120, 120]},
       {"type": "Image", "sprite": "circle"}, {"type": "Button"}]},
    {"name": "Play", "components": [{"type": "RectTransform", "size": [300, 100]}, {"type": "Image"},
       {"type": "Button", "mainAction": true}]},
    {"name": "Settings", "components": [{"type": "RectTransform", "position": [300, 40], "size": [120, 120]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Shop", "components": [{"type": "RectTransform", "position": [0, 200], "size": [200, 80]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
       "size": [0, 0], "layer": "shade"}, {"type": "Image"}], "children": [
      {"name": "Ok", "components": [{"type": "RectTransform", "size": [200, 90]}, {"type": "Image"},
         {"type": "Button", "mainAction": true}]}]}
  ]}
]})";

class FocusTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    content.write("scenes/First.json", screen);
    content.write("scenes/Second.json", R"({"objects": []})");
    runtime = std::make_unique<engine::Runtime>(content.str(), 7);
    engine::registerUiTypes(runtime->types());
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow("First"));
    ui = std::make_unique<engine::UiSystem>(*runtime);
    ui->setScreenSize(1280, 720);
    frames(1);
    ui->render();
  }
  void TearDown() override {
    ui.reset();
    RuntimeFixture::TearDown();
  }
  std::string focused() const { return ui->focused() ? ui->focused()->name() : "nothing"; }
  std::unique_ptr<engine::UiSystem> ui;
};

TEST_F(FocusTest, StartsOnTheMainActionAndTheArrowsMoveItToTheNearestControlThatWay) {
  EXPECT_EQ(focused(), "Play");
  struct Step {
    SDL_Keycode key;
    bool moves;
    const char* then;
  };
  const Step steps[] = {
      {SDLK_LEFT, true, "Rate"},      {SDLK_LEFT, false, "Rate"},  // nothing further left
      {SDLK_RIGHT, true, "Play"},     {SDLK_RIGHT, true, "Settings"}, {SDLK_LEFT, true, "Play"},
      {SDLK_DOWN, true, "Shop"},      {SDLK_UP, true, "Play"},        {SDLK_UP, false, "Play"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.then);
    EXPECT_EQ(ui->keyPressed(s.key, false), s.moves);
    EXPECT_EQ(focused(), s.then);
  }
}

TEST_F(FocusTest, APanelTakesTheFocusToItsMainActionAndGivesItBackWhenItCloses) {
  ui->keyPressed(SDLK_RIGHT, false);
  EXPECT_EQ(focused(), "Settings");
  runtime->require("Canvas").findChild("Panel")->setActive(true);
  ui->render();
  EXPECT_EQ(focused(), "Ok") << "Settings lies under the panel's shade";
  EXPECT_FALSE(ui->keyPressed(SDLK_LEFT, false)) << "the controls under the panel are out of reach";
  runtime->require("Canvas").findChild("Panel")->setActive(false);
  ui->render();
  EXPECT_EQ(focused(), "Play") << "back on the screen's main action";
}

}  // namespace
