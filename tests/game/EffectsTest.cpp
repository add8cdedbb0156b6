// The hexagon effect's clock, parameters and material lifetime, and the music colour's bands,
// limits and silence, on the real runtime (drawing off-screen, sound from game time).
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTypes.hpp"
#include "effects/Camera_SuperHexagon.hpp"
#include "effects/GetColorFree.hpp"
#include "effects/MusicAnalyzerFree.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/sound/AudioSource.hpp"
#include "support/TempDir.hpp"

namespace {

const std::string builtContent = std::string(CARPARK_BUILD_DIR) + "/content";

// A runtime on one scene, with drawing (when GL can be had) and headless sound.
struct World {
  // Builds a content folder with the given scene as its only one. Shaders come from contentDir, so
  // a test can supply a reduced set, while sounds, fonts and materials come from the build. When
  // draw is false the context stays null and the world runs without graphics.
  explicit World(const std::string& scene, bool draw, const std::string& contentDir = builtContent) {
    dir.write("build.json", R"({"scenes": ["Fx"]})");
    dir.write("scenes/Fx.json", scene);
    std::filesystem::copy(contentDir + "/shaders", dir.path() / "shaders", std::filesystem::copy_options::recursive);
    for (const char* shared : {"sounds", "fonts", "materials.json"}) {
      std::filesystem::copy(builtContent + "/" + shared, dir.path() / shared, std::filesystem::copy_options::recursive);
    }
    std::unique_ptr<engine::gfx::GraphicsContext> context;
    if (draw) {
      // Mesa reads this when the context is created, so it has to be set before the call below.
      setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
      engine::gfx::ContextOptions options;
      options.headless = true;
      options.width = 320;
      options.height = 180;
      std::string error;
      context = engine::gfx::GraphicsContext::create(options, error);
    }
    game = std::make_unique<engine::GameWorld>(dir.str(), 1, registerGameTypes, std::move(context));
    // The two raw pointers refer to objects owned by game and are valid only as long as it lives.
    runtime = &game->runtime();
    graphics = &game->graphics();
    runtime->loadBuildOrder();
    loaded = runtime->loadSceneNow("Fx");
  }
  void frames(int n) { game->frames(n); }
  template <class T>
  T& get(const std::string& name) {
    return runtime->require(name).requireComponent<T>();
  }
  // Declared before game so that it is destroyed after it: the content folder must outlast the
  // runtime that loads from it.
  testing_support::TempDir dir;
  std::unique_ptr<engine::GameWorld> game;
  engine::Runtime* runtime = nullptr;
  engine::Graphics* graphics = nullptr;
  bool loaded = false;
};

// The red box sits straight ahead of the camera, which is what the pixel test at the picture's
// centre relies on.
const char* hexScene = R"({"objects": [
  {"name": "Cam", "components": [{"type": "Camera"}, {"type": "Camera_SuperHexagon"}]},
  {"name": "Box", "position": [0, 0, 3], "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]}]})";

// Lamp keeps the default settings, while Neon is emissive with green switched off, so one scene
// shows both kinds of output side by side.
const char* musicScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource"}, {"type": "MusicAnalyzerFree", "Song": "music"}]},
  {"name": "Lamp", "components": [{"type": "MeshRenderer"}, {"type": "GetColorFree"}]},
  {"name": "Neon", "components": [{"type": "MeshRenderer"}, {"type": "GetColorFree", "isEmissive": true, "useGreen": false}]}]})";

}  // namespace

TEST(HexagonEffect, ClockRestartsAtZeroOnlyPastOneHundred) {
  // The clock needs no runtime, so the component is built on its own and stepped by hand.
  Camera_SuperHexagon effect;
  EXPECT_FLOAT_EQ(effect.clock(), 1.0f);
  // The clock starts at 1, so 99 brings it to exactly 100, which is not yet past the limit.
  effect.advanceClock(99.0f);
  EXPECT_FLOAT_EQ(effect.clock(), 100.0f) << "exactly 100 stays";
  effect.advanceClock(0.5f);
  EXPECT_FLOAT_EQ(effect.clock(), 0.0f) << "the excess is dropped, not carried";
  // Starting from the 0 reached above, this stays under 100; the next step makes about 100.02 and
  // resets the clock.
  effect.advanceClock(99.99f);
  effect.advanceClock(0.03f);
  EXPECT_FLOAT_EQ(effect.clock(), 0.0f) << "99.99 + 0.03 gives 0, not 0.02";
}

TEST(HexagonEffect, PushesEveryParameterFromItsFieldsAndTheImageSize) {
  World world(hexScene, true);
  ASSERT_TRUE(world.loaded);
  if (!world.graphics->canDraw()) GTEST_SKIP() << "no GL here";
  auto& fx = world.get<Camera_SuperHexagon>("Cam");
  // The material is looked for only after a frame, since it is the drawing pass that makes it.
  world.frames(1);
  ASSERT_TRUE(fx.hasMaterial());
  // One frame adds a sixtieth of a second to the starting value of 1.
  EXPECT_FLOAT_EQ(*fx.material().getFloat("_TimeX"), 1.0f + 1.0f / 60.0f) << "the first frame starts from 1";
  fx.HexaSize = 7.0f;
  fx.center = {0.2f, 0.8f};
  world.frames(1);
  auto& m = fx.material();
  EXPECT_FLOAT_EQ(*m.getFloat("_Value"), 7.0f) << "field changes apply on the next frame";
  EXPECT_FLOAT_EQ(*m.getFloat("_PositionX"), 0.2f);
  EXPECT_FLOAT_EQ(*m.getFloat("_PositionY"), 0.8f);
  for (const char* name : {"_Radius", "_BorderSize", "_AlphaHexa", "_SpotSize"}) EXPECT_TRUE(m.getFloat(name)) << name;
  for (const char* name : {"_BorderColor", "_HexaColor"}) EXPECT_TRUE(m.getColor(name)) << name;
  // The first two components are the 320 by 180 size of the off-screen context; the other two must
  // be zero.
  EXPECT_EQ(*m.getVector("_ScreenResolution"), glm::vec4(320, 180, 0, 0));
}

TEST(HexagonEffect, DisablingReleasesTheMaterialAndEnablingBuildsAFreshOne) {
  World world(hexScene, true);
  if (!world.graphics->canDraw()) GTEST_SKIP() << "no GL here";
  auto& fx = world.get<Camera_SuperHexagon>("Cam");
  world.frames(2);
  ASSERT_TRUE(fx.hasMaterial());
  // No frame is run before the next check, so the release has to happen inside setEnabled itself
  // and not wait for the next pass.
  fx.setEnabled(false);
  EXPECT_FALSE(fx.hasMaterial()) << "destroyed at once";
  world.frames(2);
  EXPECT_FALSE(fx.hasMaterial()) << "no pass runs while disabled";
  fx.setEnabled(true);
  world.frames(1);
  EXPECT_TRUE(fx.hasMaterial());
}

TEST(HexagonEffect, WithoutItsShaderFramesPassThroughAndNoMaterialIsMade) {
  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() / "shaders");
  for (const auto& f : std::filesystem::directory_iterator(builtContent + "/shaders")) {
    // Comparing the stem leaves out the effect's files whatever their extension, while the other
    // shaders stay available to the renderer.
    if (f.path().stem() != "Super_Hexagon") std::filesystem::copy(f.path(), content.path() / "shaders");
  }
  World world(hexScene, true, content.str());
  if (!world.graphics->canDraw()) GTEST_SKIP() << "no GL here";
  engine::log::setEcho(false);
  world.frames(3);
  engine::log::setEcho(true);
  auto& fx = world.get<Camera_SuperHexagon>("Cam");
  EXPECT_TRUE(fx.enabled());
  EXPECT_FALSE(fx.hasMaterial());
  glm::u8vec4 centre;
  std::string error;
  // The middle of the 320 by 180 image, where the box is drawn.
  ASSERT_TRUE(world.graphics->pixel(160, 90, centre, error));
  // A margin of 40 rather than an exact colour leaves room for lighting and differences between
  // drivers.
  EXPECT_GT(centre.r, centre.g + 40) << "the camera image is copied through: the red box is there";
  EXPECT_GT(centre.r, centre.b + 40);
}

TEST(HexagonEffect, WithoutImageEffectsTheComponentDisablesItself) {
  // No context is created here, so image effects are unavailable and one frame is enough for the
  // component to switch itself off.
  World world(hexScene, false);
  world.frames(1);
  EXPECT_FALSE(world.get<Camera_SuperHexagon>("Cam").enabled());
}

TEST(MusicColour, BandsAreSummedScaledAndLimited) {
  World world(musicScene, false);
  world.frames(1);
  auto& a = world.get<MusicAnalyzerFree>("Music");
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> samples;
    glm::vec4 colour;
  };
  // Each band is summed, multiplied by its gain and held within 0 to 1. Red: 0.2 + 0.2 at
  // 1.2142857 gives about 0.486, and the large values in bins 0 and 3 must not leak in. Green: 3
  // at 0.34 gives 1.02, cut to 1. Blue: -0.5 + 0.1 is negative, so 0; in the last case 1 at 0.54
  // gives 0.54, with bin 35 just outside the band.
  const Case cases[] = {
      {"silence", {}, {0, 0, 0, 1}},
      {"red band 1..2 only", {{1, 0.2f}, {2, 0.2f}, {0, 5.0f}, {3, 5.0f}}, {0.4f * 1.2142857f, 0, 0, 1}},
      {"green sum 3 at gain 0.34 is limited to 1", {{5, 1.5f}, {25, 1.5f}}, {0, 1, 0, 1}},
      {"negative blue sum gives 0", {{36, -0.5f}, {127, 0.1f}}, {0, 0, 0, 1}},
      {"blue 36..127 at 0.54", {{36, 0.5f}, {127, 0.5f}, {35, 9.0f}}, {0, 0, 0.54f, 1}},
  };
  for (const auto& c : cases) {
    // The spectrum keeps its contents between cases, so leftovers of the previous one would add to
    // the sums.
    a.spectrum.fill(0.0f);
    for (auto [i, v] : c.samples) a.spectrum[static_cast<std::size_t>(i)] = v;
    // Called directly, because running a frame would replace the planted samples with those of the
    // playing song.
    a.UpdateColor();
    for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(a.GetColor()[ch], c.colour[ch], 1e-5f) << c.what << " channel " << ch;
  }
}

TEST(MusicColour, VolumeScalesTheFactorAndSilenceLiftsTheListenerVolume) {
  World world(musicScene, false);
  world.frames(1);
  auto& a = world.get<MusicAnalyzerFree>("Music");
  auto& source = world.get<engine::AudioSource>("Music");
  // The factor is the inverse of the volume, so 0.5 gives 2. At volume 0 that inverse has no
  // finite value, hence the separate case below.
  source.setVolume(0.5f);
  a.AnalyzeMusic();
  EXPECT_FLOAT_EQ(a.spectrumFactor(), 2.0f) << "halving the volume doubles the factor";
  source.setVolume(0.0f);
  a.AnalyzeMusic();
  EXPECT_FLOAT_EQ(a.spectrumFactor(), 0.0f) << "a muted source reads as silence, not as an unbounded factor";
  engine::Audio::setListenerVolume(0.0f);
  world.frames(1);
  EXPECT_FLOAT_EQ(engine::Audio::listenerVolume(), 0.005f);
  // The listener volume is shared by the whole process; putting it back keeps later tests from
  // running almost silent.
  engine::Audio::setListenerVolume(1.0f);
}

TEST(MusicColour, FollowsThePlayingSongAndSilenceGivesGreyWithBlackEmission) {
  World world(musicScene, false);
  world.frames(30);
  auto& a = world.get<MusicAnalyzerFree>("Music");
  auto& lamp = world.get<GetColorFree>("Lamp");
  auto& neon = world.get<GetColorFree>("Neon");
  // Each frame reads the tap as the last frame's sound left it.
  std::array<float, 128> tap{};
  // Taken before the frame, because that frame's analysis reads the same samples; a copy made
  // afterwards could already hold newer sound.
  world.get<engine::AudioSource>("Music").getOutputData(tap.data(), 128, 0);
  world.frames(1);
  EXPECT_EQ(tap, a.spectrum);
  // Guards the comparison above, which two silent buffers would also satisfy.
  EXPECT_NE(std::count(tap.begin(), tap.end(), 0.0f), 128) << "the song plays from game time";
  EXPECT_EQ(neon.appliedColor().g, 0.0f) << "a channel switched off stays 0";

  world.get<engine::AudioSource>("Music").stop();
  world.frames(20);  // the tap fills with silence
  EXPECT_EQ(a.GetColor(), glm::vec4(0, 0, 0, 1));
  auto& lampMaterial = world.get<engine::MeshRenderer>("Lamp").material();
  // A black music colour does not blacken the object: channels at 0 come out as 0.5, the grey seen
  // here. Emission stays black on Lamp because it is not emissive.
  EXPECT_EQ(*lampMaterial.getColor("_Color"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(*lampMaterial.getColor("_EmissionColor"), glm::vec4(0, 0, 0, 1));
  auto& neonMaterial = world.get<engine::MeshRenderer>("Neon").material();
  // Green is 0 and not 0.5, so a channel switched off is also kept out of the lift to grey.
  EXPECT_EQ(*neonMaterial.getColor("_EmissionColor"), glm::vec4(0.5f, 0.0f, 0.5f, 1.0f)) << "emissive: the applied colour";
  lamp.isEmissive = true;
  world.frames(1);
  EXPECT_EQ(*lampMaterial.getColor("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "switched on at run time";
}
