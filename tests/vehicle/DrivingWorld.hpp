// A small driving level for the vehicle tests: flat ground, one car from a template, the HUD with
// both control layouts, the gear button and its indicators, run through the real runtime with
// physics, UI and (drawing-less) graphics. Fingers press controls as a player's would.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/input/Input.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TempDir.hpp"
#include "vehicle/CameraRig.hpp"
#include "vehicle/CarController.hpp"
#include "vehicle/SteeringSettings.hpp"

namespace vehicle_test {

// The HUD: a drag area under everything, layout 0 along the bottom, layout 1 in the middle band,
// the gear button with its two indicators top-left.
inline const char* hud = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TouchDriveControls"}], "children": [
    {"name": "DragArea", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                        {"type": "CameraDragArea"}]},
    {"name": "Gas", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "position": [-24, -24], "size": [110, 200]},
                                   {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "Brake", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "position": [-160, -24], "size": [120, 120]},
                                     {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "Left", "components": [{"type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "position": [24, -24], "size": [120, 120]},
                                    {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "Right", "components": [{"type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "position": [170, -24], "size": [120, 120]},
                                     {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "Steering Wheel", "components": [{"type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "position": [320, -24], "size": [220, 220]},
                                              {"type": "SteeringWheelControl"}]},
    {"name": "GasUI2", "components": [{"type": "RectTransform", "anchor": [1, 0.5], "pivot": [1, 0.5], "position": [-24, 0], "size": [100, 100]},
                                      {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "BrakeUI2", "components": [{"type": "RectTransform", "anchor": [1, 0.5], "pivot": [1, 0.5], "position": [-150, 0], "size": [100, 100]},
                                        {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "LeftUI2", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5], "position": [24, 0], "size": [100, 100]},
                                       {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "RightUI2", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5], "position": [150, 0], "size": [100, 100]},
                                        {"type": "Image", "sprite": "button"}, {"type": "Button"}]},
    {"name": "Steering Wheel UI2", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5], "position": [280, 0], "size": [160, 160]},
                                                  {"type": "SteeringWheelControl"}]},
    {"name": "GearButton", "components": [{"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "position": [24, 24], "size": [90, 90]},
                                          {"type": "GearButton"}]},
    {"name": "Gear_D", "components": [{"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "position": [130, 24], "size": [50, 50]},
                                      {"type": "Image", "raycastTarget": false}]},
    {"name": "Gear_R", "components": [{"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "position": [190, 24], "size": [50, 50]},
                                      {"type": "Image", "raycastTarget": false}]}
  ]})";

// Flat ground 360 m across, in tiles: rays against one huge box lose centimetres of precision.
inline std::string ground() {
  // Nine tiles with middles at -120, 0 and 120 reach 180 m out on each side. A box 1 m high
  // centred at -0.5 has its top at 0, the level the car is placed on. Each tile ends in a comma,
  // ready for the objects that follow.
  std::string tiles;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      tiles += R"({"name": "Ground", "position": [)" + std::to_string(i * 120) + ", -0.5, " + std::to_string(j * 120) +
               R"(], "components": [{"type": "BoxCollider", "size": [120, 1, 120]}]},)" + "\n";
    }
  }
  return tiles;
}

// Read while the world is being built; a test that wants another steering mode later changes
// SteeringSettings directly.
struct WorldOptions {
  std::string car = "cars/Car0";
  int uiPattern = 0;
  std::string extra;  // more top-level objects, each followed by a comma
  bool steeringWheel = true;
  bool draw = false;  // off-screen GL drawing at 1280x720
  glm::vec3 carPosition{0.0f};
  float carHeading = 0.0f;  // degrees about up
};

// Input, steering settings, preferences and the log echo belong to the whole process, so keep one
// of these alive at a time. The constructor sets them up before loading the scene, and the
// destructor lets go of the input and preferences and turns the echo back on.
class DrivingWorld {
 public:
  explicit DrivingWorld(const WorldOptions& options = {}) {
    engine::log::setEcho(false);
    // Keys left down by an earlier test would otherwise drive this car.
    engine::Input::current().releaseAll();
    // The steering settings are static and outlive a world, so both are set here whatever the last
    // test chose.
    vehicle::SteeringSettings::tilt = false;
    vehicle::SteeringSettings::steeringWheel = options.steeringWheel;
    const std::filesystem::path source = std::filesystem::path(CARPARK_SOURCE_DIR) / "content";
    for (const char* shared : {"templates", "materials.json", "sprites.json", "sounds", "shaders", "models"}) {
      // The shared content is linked, not copied. When the temporary folder is removed the links
      // go and the files they point to stay.
      std::filesystem::create_symlink(source / shared, content.path() / shared);
    }
    // The fonts are taken from the build folder, unlike the rest of the content.
    std::filesystem::create_symlink(std::filesystem::path(CARPARK_BUILD_DIR) / "content" / "fonts", content.path() / "fonts");
    content.write("build.json", R"({"scenes": ["Drive"]})");
    // The commas have to fit together: the ground and the extra objects end with one, the HUD does
    // not, and the car's text starts with one. Extra text without its closing comma breaks the
    // scene.
    content.write("scenes/Drive.json", std::string(R"({"objects": [)") + ground() + options.extra + hud +
                                           R"(, {"name": "PlayerCar", "template": ")" + options.car + R"(", "position": [)" +
                                           std::to_string(options.carPosition.x) + "," + std::to_string(options.carPosition.y) +
                                           "," + std::to_string(options.carPosition.z) + R"(], "rotation": [0, )" +
                                           std::to_string(options.carHeading) + R"(, 0]}]})");
    store = engine::ProgressStore::open(data.str());
    engine::prefs::use(store.get());
    // This has to come after the store is put in use and before the scene loads, as the controls
    // choose their layout from it.
    engine::prefs::setInt("UIPattern", options.uiPattern);
    std::unique_ptr<engine::gfx::GraphicsContext> context;
    if (options.draw) {
      // Set before the context is made, because Mesa takes the override into account when it
      // creates one.
      setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
      engine::gfx::ContextOptions gl;
      gl.headless = true;
      std::string error;
      context = engine::gfx::GraphicsContext::create(gl, error);
      // A failure is recorded without stopping the constructor, which goes on with an empty
      // context.
      EXPECT_TRUE(context) << error;
    }
    world = std::make_unique<engine::GameWorld>(
        content.str(), 5, registerGameTypes, std::move(context));  // the car templates carry game components
    // These pointers are borrowed from the world and end with it; they spare the tests the longer
    // calls.
    runtime = &world->runtime();
    ui = &world->ui();
    graphics = &world->graphics();
    physics = &world->physics();
    audio = &world->sound();
    runtime->loadBuildOrder();
    EXPECT_TRUE(runtime->loadSceneNow("Drive"));
    // One frame runs before the test takes over, so the scene has been updated once by then.
    frames(1);
  }
  ~DrivingWorld() {
    // The world goes first, while the preferences and their store still exist for anything it does
    // on the way out. The preferences are then detached before the store member is destroyed.
    world.reset();
    engine::prefs::use(nullptr);
    engine::Input::current().releaseAll();
    engine::log::setEcho(true);
  }

  void frames(int n) {
    // The step is fixed and does not follow the clock, so a test's result does not depend on how
    // fast the machine runs.
    for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
  }
  // Rounding gives whole frames, so 0.25 s is 15, and a product that lands just under a whole
  // number does not lose one.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

  // Looks the object up anew on each call and requires it to be there, so hidden or misnamed
  // objects need another way in.
  engine::GameObject& object(const std::string& name) { return runtime->require(name); }
  vehicle::CarController& car() { return object("PlayerCar").requireComponent<vehicle::CarController>(); }
  engine::GameObject& carObject() { return object("PlayerCar"); }

  // A finger on the middle of a control, held until released.
  void press(const std::string& name) {
    // Laying out first makes the rectangle current even when no frame has run since the last
    // change.
    ui->layout();
    const engine::gfx::Rect r = object(name).requireComponent<engine::RectTransform>().rect();
    const glm::vec2 middle(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    // Each press gets a new number, so several controls can be held at once. Counting from 100
    // keeps clear of the small numbers that tests use for their own fingers.
    const long long finger = nextFinger_++;
    // The map keeps one finger for a name, so release a control before pressing it again.
    fingers_[name] = {finger, middle};
    ui->pointerDown(finger, middle);
    // Catches a control that is hidden or covered. A failed assertion here returns from press()
    // alone, and the test itself runs on.
    ASSERT_TRUE(ui->isHeld(object(name))) << name << " did not take the finger";
  }
  void release(const std::string& name) {
    auto it = fingers_.find(name);
    ASSERT_NE(it, fingers_.end()) << name << " is not held";
    // The finger lifts where it went down, so this is a plain tap or hold and not a drag.
    ui->pointerUp(it->second.first, it->second.second);
    fingers_.erase(it);
  }
  // No frame runs after the release, so speeds and positions read next are those of the last held
  // frame.
  void hold(const std::string& name, double s) {
    press(name);
    seconds(s);
    release(name);
  }

  // How far the car has gone along the direction it faced at `from`, and to its left.
  glm::vec2 travelled(const glm::vec3& from, const glm::quat& facing) {
    // Projects the movement onto the starting axes. Facing +z, a move of (2, 0, 10) gives 10
    // forward and 2 to the left; a negative value means backwards or to the right.
    const glm::vec3 d = carObject().position() - from;
    const glm::vec3 forward = facing * glm::vec3(0, 0, 1);
    const glm::vec3 left = facing * glm::vec3(1, 0, 0);
    return {glm::dot(d, forward), glm::dot(d, left)};
  }

  // Members are destroyed in reverse order, so the folders declared here outlast the store kept in
  // `data` and the world that reads `content`.
  testing_support::TempDir content, data;
  std::unique_ptr<engine::ProgressStore> store;
  std::unique_ptr<engine::GameWorld> world;
  engine::Runtime* runtime = nullptr;
  engine::UiSystem* ui = nullptr;
  engine::Graphics* graphics = nullptr;
  engine::Physics* physics = nullptr;
  engine::Audio* audio = nullptr;

 private:
  // For each held control, its finger number and the point where it went down.
  std::map<std::string, std::pair<long long, glm::vec2>> fingers_;
  long long nextFinger_ = 100;
};

}  // namespace vehicle_test
