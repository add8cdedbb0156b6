// The driving scene's set-up and head-up display, on the real scene, levels and cars.
#include <algorithm>

#include "DrivingScene.hpp"
#include "driving/GamePlay.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "vehicle/CarController.hpp"
#include "vehicle/SteeringSettings.hpp"

using namespace driving_test;

// Opens the scene with stored choices and checks what set-up made of them: the car's place, the
// detached camera, the numbers written back to the store and the display. The tests after it
// follow the same pattern, writing keys through open() and then reading GamePlay's public fields,
// the store and the log.
TEST_F(DrivingScene, BuildsTheStoredLevelAndPlacesTheChosenCarAtItsStart) {
  open({{"CurrentLevel", 1}, {"CurrentPlayer", 2}, {"HighScore", 340}});
  GamePlay& gp = GamePlay::GP.require();
  EXPECT_EQ(gp.CurrentLevel, 1);
  engine::GameObject& car = object("PlayerCar(Clone)");
  // Compares x and z and leaves the height out, so a car that rests a little above or below the
  // marker still passes.
  EXPECT_LT(glm::distance(glm::vec2(car.position().x, car.position().z),
                          glm::vec2(gp.PlayerPosition->position().x, gp.PlayerPosition->position().z)), 0.5f);
  EXPECT_EQ(object("CarCam").parent(), nullptr) << "the camera rig is detached from the car";
  EXPECT_EQ(vehicle::CarController::playerCar.get(), car.getComponent<vehicle::CarController>());
  EXPECT_EQ(store->getInt("restartlevel"), 1);
  // LastLevel is one more than the level's index: level 1 is stored as 2.
  EXPECT_EQ(store->getInt("LastLevel"), 2);
  EXPECT_EQ(gp.HighScoreText->text, "340");
  EXPECT_TRUE(engine::log::contains("Total Parking Points = " + std::to_string(gp.ParkingPoints)));
  EXPECT_TRUE(engine::log::contains("Prog:: Start:GamePlay"));
  EXPECT_TRUE(active("GameMap"));
  // There is one bay more than ParkingPoints says. With ParkingPoints at 2, images 0 to 2 show and
  // 3 and 4 stay hidden.
  const int bays = gp.ParkingPoints + 1;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(gp.ParkingPointImages->child(i).activeSelf(), i < bays) << "bay image " << i;
  }
  gp.ParkingPointLogicCollection(0);
  EXPECT_TRUE(gp.ParkingPointImages->child(0).child(0).activeSelf()) << "the first bay's done mark";
}

TEST_F(DrivingScene, ShowsTheStoredControlLayout) {
  struct Case {
    int pattern;
    bool layout0, layout1;
  };
  // A layout outside 0 and 1 would leave both on screen with none bound: layout 0 stands in.
  for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, false}, Case{-1, true, false}}) {
    TearDown();
    open({{"UIPattern", c.pattern}});
    EXPECT_EQ(active("Canvas/Gas"), c.layout0) << "UIPattern " << c.pattern;
    EXPECT_EQ(active("Canvas/GasUI2"), c.layout1) << "UIPattern " << c.pattern;
    EXPECT_EQ(active("Canvas/BrakeUI2"), c.layout1) << "UIPattern " << c.pattern;
    // Expects the message for 2 and -1 and its absence for 0 and 1. The stored number is part of
    // the searched text, so a message logged for one case cannot satisfy another.
    EXPECT_EQ(engine::log::contains("the stored \"UIPattern\" " + std::to_string(c.pattern) + " is not one of the 2"),
              c.pattern != 0 && c.pattern != 1);
    EXPECT_EQ(store->getInt("UIPattern"), c.pattern == 1 ? 1 : 0);
  }
}

TEST_F(DrivingScene, LifeIconsLightOneMoreThanTheSpareLives) {
  // The count is lives + 1, held at the three icons there are: 0 lights 1, 2 lights 3, and 5 still
  // lights 3.
  for (const auto& [lives, lit] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {5, 3}}) {
    TearDown();
    open();
    // Written after the scene has loaded, so the icons follow it once LifeImages() is called.
    store->setInt("Life", lives);
    GamePlay::GP->LifeImages();
    int shown = 0;
    for (int i = 0; i < 3; ++i) shown += GamePlay::GP->Lifes->child(i).requireComponent<engine::Button>().interactable;
    EXPECT_EQ(shown, lit) << "Life " << lives;
  }
}

TEST_F(DrivingScene, TwoCoinAwardsGiveOneFlightAndTwoArrivals) {
  open({{"HighScore", 100}});
  GamePlay& gp = GamePlay::GP.require();
  auto& coin = gp.DollerImage->gameObject();
  // Kept before the first flight, because the coin itself moves and has to come back to this
  // place.
  const glm::vec2 rest = coin.requireComponent<engine::RectTransform>().position;
  store->setInt("HighScore", 120);
  gp.SetHighScore();
  seconds(0.5f);
  EXPECT_TRUE(coin.activeSelf()) << "flying";
  store->setInt("HighScore", 130);
  gp.SetHighScore();
  // At 60 frames a second these waits are 30 and then 31 frames. The first award is 61 frames old
  // here and has arrived, while the second is 31 frames old and still under way.
  seconds(0.52f);
  EXPECT_EQ(gp.HighScoreText->text, "130") << "the first arrival shows the balance of now";
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(coin.requireComponent<engine::RectTransform>().position, rest);
  EXPECT_FALSE(gp.dollercheck);
  // Brings the second award to 61 frames as well, so its arrival falls inside this wait.
  seconds(0.5f);
  EXPECT_FALSE(coin.activeSelf()) << "the second arrival finds it hidden and puts it back again";
}

TEST_F(DrivingScene, ShadowSettingPicksTheRenderingPathAndLightStrength) {
  struct Case {
    int stored;
    engine::gfx::RenderPath path;
    float strength;
    int rewritten;
  };
  // Stored 1 turns shadows off and 0 keeps them at half strength. The 5 is neither, so it is
  // handled as 0 and rewritten to 0.
  for (const Case c : {Case{1, engine::gfx::RenderPath::VertexLit, 0.0f, 1}, Case{0, engine::gfx::RenderPath::PerPixel, 0.5f, 0},
                       Case{5, engine::gfx::RenderPath::PerPixel, 0.5f, 0}}) {
    TearDown();
    open({{"shadow", c.stored}});
    GamePlay& gp = GamePlay::GP.require();
    EXPECT_EQ(gp.MainCamera->requireComponent<engine::Camera>().renderingPath, c.path) << "shadow " << c.stored;
    EXPECT_EQ(gp.directionlight->requireComponent<engine::Light>().shadowStrength, c.strength) << "shadow " << c.stored;
    EXPECT_EQ(store->getInt("shadow"), c.rewritten) << "shadow " << c.stored;
  }
}

TEST_F(DrivingScene, SteeringModeAndCameraHandlers) {
  open({{"MyControls", 1}});
  GamePlay& gp = GamePlay::GP.require();
  EXPECT_FALSE(vehicle::SteeringSettings::steeringWheel) << "buttons mode restored";
  // Mode 2 switches to the wheel for now without recording it, which is why the store still says 1
  // below. Mode 0 also selects the wheel's picture and does store its number.
  gp.ChangeController(2);
  EXPECT_TRUE(vehicle::SteeringSettings::steeringWheel);
  EXPECT_EQ(store->getInt("MyControls"), 1) << "mode 2 leaves the store";
  EXPECT_EQ(gp.UIButtons->sprite, gp.UI_buttonD_on) << "and the pictures";
  gp.ChangeController(0);
  EXPECT_EQ(store->getInt("MyControls"), 0);
  EXPECT_EQ(gp.SteeringButton->sprite, gp.Steer_buttonR_on);

  // The rig starts on the follow camera; the mark says so and the first press changes the view.
  engine::GameObject& rig = object("CarCam");
  EXPECT_TRUE(gp.CamToggle->child(0).activeSelf());
  gp.CameraToggle();
  EXPECT_FALSE(gp.CamToggle->child(0).activeSelf());
  // The two camera components trade places: exactly one of them is enabled after each press.
  EXPECT_FALSE(rig.getComponentByName("CarFollowCamera")->enabled());
  EXPECT_TRUE(rig.getComponentByName("CarOrbitCamera")->enabled()) << "the first press orbits: drags now turn the view";
  gp.CameraToggle();
  EXPECT_TRUE(gp.CamToggle->child(0).activeSelf()) << "twice: back to the follow camera, mark shown";
  EXPECT_TRUE(rig.getComponentByName("CarFollowCamera")->enabled());
  EXPECT_FALSE(rig.getComponentByName("CarOrbitCamera")->enabled());

  const float stored = store->getFloat("SteeringMoveValue");
  gp.SteeringMoveValue->setValue(90.0f);
  // The handler is called directly here; it carries the slider's 90 to the driven car.
  gp.SteeringMoveSpeed();
  EXPECT_FLOAT_EQ(vehicle::CarController::playerCar->highSpeedSteerAngleAtSpeed, 90.0f);
  EXPECT_EQ(store->getFloat("SteeringMoveValue"), stored) << "moving the slider in a level stores nothing";
}

TEST_F(DrivingScene, NightLevelsDarkenTheSkyAndDimTheSunDayLevelsKeepTheScenes) {
  // Level 3 stands for day and level 22 for night.
  for (const int level : {3, 22}) {
    TearDown();
    open({{"CurrentLevel", level}});
    frames(2);
    GamePlay& gp = GamePlay::GP.require();
    engine::GameObject* eye = runtime->findWithTag("PlayerCam");
    ASSERT_NE(eye, nullptr);
    const auto& camera = eye->requireComponent<engine::Camera>();
    const auto& sun = gp.directionlight->requireComponent<engine::Light>();
    const bool night = level == 22;
    // Comparing the test with the flag checks both directions: dark at night, and not dark by day.
    EXPECT_EQ(camera.zenithColor.b < 0.3f, night) << "level " << level;
    EXPECT_EQ(sun.intensity < 1.0f, night) << "level " << level;
    EXPECT_EQ(sun.shadowStrength, 0.5f) << "the shadow setting still decides, level " << level;
  }
}
