// UI layout against the reference resolution, hit testing, fingers and the script's tap.
#include "RuntimeFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace core_test;
using engine::GameObject;
using engine::UiSystem;

namespace {

// Reference space 1280×720: a "Play" button centred, a disabled one, a panel over the right
// edge covering "Covered", two pedals, a slider and a scroll view of level buttons.
const char* screen = R"({"objects": [
  {"name": "Ctl", "components": [{"type": "Recorder", "label": "ctl"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "size": [300, 100]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Ctl", "call": "Recorder.Add", "arg": 1}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                                   {"type": "Text", "text": "PLAY", "raycastTarget": true}]}]},
    {"name": "Locked", "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "position": [0, 150], "size": [300, 100]},
       {"type": "Image"}, {"type": "Button", "interactable": false, "onClick": [{"target": "Ctl", "call": "Recorder.Add", "arg": 10}]}]},
    {"name": "Covered", "components": [{"type": "RectTransform", "anchor": [1, 0], "pivot": [1, 0], "position": [-24, 24], "size": [120, 120]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Ctl", "call": "Recorder.Add", "arg": 100}]}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0.8, 0], "anchorMax": [1, 0.5], "size": [0, 0]}, {"type": "Image"}]},
    {"name": "Gas", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "position": [-24, -24], "size": [120, 200]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Brake", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "position": [-170, -24], "size": [120, 120]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Volume", "components": [{"type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "position": [24, -24], "size": [424, 40]},
       {"type": "Slider", "value": 0.5, "onValueChanged": [{"target": "Ctl", "call": "Recorder.Count"}]}]},
    {"name": "Levels", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [400, 100]},
       {"type": "Image"}, {"type": "ScrollView", "content": "Canvas/Levels/Strip"}],
     "children": [{"name": "Strip", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [1200, 100]}],
       "children": [{"name": "Level1", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [100, 100]},
                       {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Ctl", "call": "Recorder.Add", "arg": 1000}]}]}]}]}
  ]}
]})";

// Opens the scene above with a UI on top. The ui member belongs to the derived class, so it is
// destroyed before the runtime in the base, which it was built on.
class UiFixture : public RuntimeFixture {
 protected:
  // Does the work of start() with the UI types registered as well. A failed ASSERT in here returns
  // from open() alone and leaves ui null, while the calling test carries on.
  void open() {
    content.write("scenes/First.json", screen);
    content.write("scenes/Second.json", R"({"objects": []})");
    runtime = std::make_unique<engine::Runtime>(content.str(), 7);
    Recorder::describe(runtime->types());
    engine::registerUiTypes(runtime->types());
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow("First"));
    ui = std::make_unique<UiSystem>(*runtime);
    // The same size as the reference, so positions in these tests can be read as pixels or as
    // units.
    ui->setScreenSize(1280, 720);
    frames(1);
    // Hit tests work on the laid-out rectangles, so these are brought up to date before the first
    // touch.
    ui->layout();
  }
  // Down and up at one point with no frame between them, so a binding has to run within these two
  // calls for clicks() to see it.
  void tap(float x, float y) {
    ui->pointerDown(1, {x, y});
    ui->pointerUp(1, {x, y});
  }
  // The sum of the amounts the bindings add. Play adds 1, Locked 10, Covered 100 and Level1 1000,
  // so the total shows which buttons ran: 102 is Play twice and Covered once.
  int clicks() { return recorder("Ctl").counter; }
  std::unique_ptr<UiSystem> ui;
};

}  // namespace

TEST_F(UiFixture, TapRunsTheBindingOnlyOnAnInteractableControlUnderTheFinger) {
  open();
  struct Case {
    const char* what;
    glm::vec2 at;
    int added;
  };
  // Play covers 490 to 790 by 310 to 410, which puts 791 just outside and 789 just inside. Its
  // label takes the touch, yet the button above it in the tree clicks. Covered lies at 1136 to
  // 1256 by 24 to 144, entirely under the panel, which starts at 1024 and comes later in the
  // canvas.
  const Case cases[] = {
      {"centre of Play", {640, 360}, 1},
      {"edge of Play", {791, 410}, 0},
      {"inside the edge of Play", {789, 409}, 1},
      {"beside Play", {400, 360}, 0},
      {"disabled Locked", {640, 510}, 0},
      {"Covered under the panel", {1200, 80}, 0},
  };
  for (const auto& c : cases) {
    // Compared as a difference, since the counter runs on from case to case.
    const int before = clicks();
    tap(c.at.x, c.at.y);
    EXPECT_EQ(clicks() - before, c.added) << c.what;
  }
  // The next tap comes without a frame or a layout call, so hiding the panel has to count at once.
  runtime->require("Panel").setActive(false);
  tap(1200, 80);
  EXPECT_EQ(clicks(), 2 + 100) << "with the panel gone the button below takes the tap";
}

TEST_F(UiFixture, AFingerLiftedOutsideTheControlDoesNotClick) {
  open();
  ui->pointerDown(3, {640, 360});
  EXPECT_TRUE(runtime->require("Play").requireComponent<engine::Button>().pressed());
  // Play ends at 410, so 600 is well below it and on no other control.
  ui->pointerMove(3, {640, 600});
  ui->pointerUp(3, {640, 600});
  EXPECT_EQ(clicks(), 0);
  // Letting go outside must still clear the pressed look, even though no click is made.
  EXPECT_FALSE(runtime->require("Play").requireComponent<engine::Button>().pressed());
}

// Gas covers 1136 to 1256 across and Brake 990 to 1110; the fingers at 1200 and 1054 hold one
// each. Holds are kept by finger, so lifting one leaves the other pedal down.
TEST_F(UiFixture, TwoFingersHoldTwoControlsAtOnceAndFocusLossLetsBothGo) {
  open();
  GameObject& gas = runtime->require("Gas");
  GameObject& brake = runtime->require("Brake");
  ui->pointerDown(11, {1200, 650});
  ui->pointerDown(12, {1200 - 146, 650});
  EXPECT_TRUE(ui->isHeld(gas));
  EXPECT_TRUE(ui->isHeld(brake));
  ui->pointerUp(12, {1200 - 146, 650});
  EXPECT_TRUE(ui->isHeld(gas));
  EXPECT_FALSE(ui->isHeld(brake));
  // The brake is taken again with a new finger, so that both pedals are held when cancelAll()
  // runs.
  ui->pointerDown(13, {1054, 650});
  ui->cancelAll();
  EXPECT_FALSE(ui->isHeld(gas));
  EXPECT_FALSE(ui->isHeld(brake));
  EXPECT_FALSE(gas.requireComponent<engine::Button>().pressed());
}

TEST_F(UiFixture, LayoutScalesWithTheShortSideAndAnchorsFollowTheEdges) {
  open();
  // The short side decides: 1440 / 720 = 2.
  ui->setScreenSize(2560, 1440);
  EXPECT_FLOAT_EQ(ui->scale(), 2.0f);
  EXPECT_EQ(ui->canvasSize(), glm::vec2(1280, 720));
  ui->setScreenSize(1680, 720);  // a wider phone (21:9): more reference width, same height
  // The new size moves the anchored rectangles, so they are laid out again before the hit tests.
  ui->layout();
  EXPECT_EQ(ui->canvasSize(), glm::vec2(1680, 720));
  EXPECT_EQ(ui->hitTest({1680 - 30, 690}), &runtime->require("Gas")) << "right-anchored controls move to the edge";
  EXPECT_EQ(ui->hitTest({840, 360}), runtime->require("Play").findChild("Label")) << "centred controls stay centred";
  // Play now covers 690 to 990 and the level list ends at 400, so the old centre of the screen is
  // empty.
  EXPECT_EQ(ui->hitTest({640, 360}), nullptr);
  ui->setScreenSize(1920, 720);  // wider than any phone: the game keeps to 2.4:1 between bars
  // 720 x 2.4 = 1728, which leaves (1920 - 1728) / 2 = 96 pixels of bar at each side; pixel 96 is
  // therefore reference 0 in the next check.
  EXPECT_EQ(ui->canvasSize(), glm::vec2(1728, 720));
  EXPECT_EQ(ui->toReference({96, 0}), glm::vec2(0, 0));
}

TEST_F(UiFixture, DraggingTheSliderSetsItsValueWithinTheRangeAndRunsItsBindings) {
  open();
  auto& slider = runtime->require("Volume").requireComponent<engine::Slider>();
  // Track from x = 24 + 20 to 24 + 424 - 20 (the knob's radius at each end), y around 676.
  ui->pointerDown(5, {44, 676});
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  // The track is 428 - 44 = 384 long, so 192 along it is one half.
  ui->pointerMove(5, {44 + 192, 676});
  EXPECT_NEAR(slider.value(), 0.5f, 1e-4f);
  // Far off the control and the screen: the finger keeps the slider it went down on, and the value
  // stops at the end of the range.
  ui->pointerMove(5, {2000, 676});
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  ui->pointerUp(5, {2000, 676});
  // One count for each change: 0.5 to 0 on the touch, then 0.5, then 1. Lifting the finger changes
  // nothing and adds none. The journal was emptied in SetUp, so no earlier counts are in it.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "ctl:count"), 3);
  slider.setValue(0.2f);
  EXPECT_FLOAT_EQ(slider.value(), 0.2f);
  slider.setValue(7.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "clamped; set by code, it runs no binding";
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "ctl:count"), 3);
}

TEST_F(UiFixture, ADragStartedOnAButtonInAScrollViewScrollsInsteadOfClicking) {
  open();
  auto& scroll = runtime->require("Levels").requireComponent<engine::ScrollView>();
  // A plain tap first, to show that the button works, so the unchanged total after the drag means
  // something.
  tap(50, 360);
  EXPECT_EQ(clicks(), 1000) << "a tap on the level button clicks it";
  ui->pointerDown(7, {50, 360});
  // A short move, then a long one. The position checked below is the full 400 from 50 to -350, so
  // the first 20 must count towards the scroll too.
  ui->pointerMove(7, {30, 360});
  ui->pointerMove(7, {-350, 360});
  ui->pointerUp(7, {-350, 360});
  EXPECT_EQ(clicks(), 1000) << "the drag did not click";
  // The strip is 1200 wide in a 400 view, which leaves 800 to scroll.
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.5f, 1e-4f) << "400 of 800 units of range";
  ui->layout();
  // Level1 now lies at -400 to -300. The strip has no picture of its own, so the touch falls
  // through to the list's image.
  EXPECT_EQ(ui->hitTest({50, 360}), &runtime->require("Levels")) << "the level button has scrolled away";
}

TEST_F(UiFixture, TabWalksTheButtonsATapCouldReachAndEnterPressesTheFocusedOne) {
  open();
  std::vector<std::string> order;
  // One Tab more than there are reachable buttons, so the walk has to wrap round to the first.
  for (int i = 0; i < 5; ++i) {
    // Stops the test if Tab was not taken, before focused() is followed on the next line.
    ASSERT_TRUE(ui->keyPressed(SDLK_TAB, false));
    order.push_back(ui->focused()->name());
  }
  // Rows from the top: the level button and Play share a row; disabled and covered ones are skipped.
  EXPECT_EQ(order, (std::vector<std::string>{"Level1", "Play", "Gas", "Brake", "Level1"}));
  ui->keyPressed(SDLK_TAB, false);
  EXPECT_EQ(ui->focused()->name(), "Play");
  EXPECT_TRUE(ui->keyPressed(SDLK_RETURN, false));
  EXPECT_EQ(clicks(), 1);
  ui->keyPressed(SDLK_TAB, true);
  EXPECT_EQ(ui->focused()->name(), "Level1") << "Shift+Tab goes back";
  runtime->require("Panel").setActive(false);
  // Covered has its top at 24, above the level button, so it now comes just before Level1 in the
  // walk; with the panel shown, the step back would have wrapped round to Brake.
  ui->keyPressed(SDLK_TAB, true);
  EXPECT_EQ(ui->focused()->name(), "Covered") << "uncovered, it can be reached";
  EXPECT_FALSE(ui->keyPressed(SDLK_SPACE, false)) << "space is the brake, not a press";
}
