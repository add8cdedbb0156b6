// Rendered frames read back: colours, sky, fog, shadows against the vertex-lit path, material
// isolation, blending, image-effect passes and screenshots.
// Depends on engine_render and a headless GL context; stb_image to decode the PNG.
#include "RenderTestSupport.hpp"

#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"


#include <filesystem>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine::gfx {
namespace {

using test::channelDistance;
using test::gl;

// The cast truncates, so adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
// Channels must lie within 0..1, since a float that does not fit the byte has no defined
// conversion.
glm::u8vec4 rgb(float r, float g, float b) {
  return {static_cast<std::uint8_t>(r * 255.0f + 0.5f), static_cast<std::uint8_t>(g * 255.0f + 0.5f),
          static_cast<std::uint8_t>(b * 255.0f + 0.5f), 255};
}

class RendererTest : public ::testing::Test {
 protected:
  // GoogleTest calls this even when SetUp skipped, which is why expectNoGlError checks for a
  // context first.
  void TearDown() override { test::expectNoGlError(); }

  void SetUp() override {
    // The skip returns from SetUp, so the lines below never dereference a missing context.
    REQUIRE_GL();
    renderer_ = std::make_unique<Renderer>(*gl().context, *gl().shaders);
    ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    box_.upload(primitives::box({1, 1, 1}));
    red_ = std::make_shared<Material>(renderer_->standardShader());
    red_->setColor("_Color", {1, 0, 0, 1});
    // Ambient plus light add up to exactly 1 on a face turned to the light.
    light_.direction = {0, 0, -1};
    // 0.3 + 0.7 * 1 = 1 on the box face towards the camera, so a material's colour should read
    // back unchanged and the tests can compare with plain values such as 255, 0, 0.
    light_.ambient = glm::vec3(0.3f);
    light_.intensity = 0.7f;
  }

  // From z = 3 the front face of a unit box at the origin is 2.5 m away. The aspect ratio has to
  // match the shared 320x180 context, or the pixel positions used in the tests no longer hit their
  // boxes.
  CameraParams lookingDownZ(float fovDegrees = 60.0f) const {
    CameraParams camera;
    camera.position = {0, 0, 3};
    camera.view = glm::lookAt(camera.position, {0, 0, 0}, {0, 1, 0});
    camera.projection = glm::perspective(glm::radians(fovDegrees), 320.0f / 180.0f, 0.1f, 200.0f);
    return camera;
  }

  glm::u8vec4 centre() const { return gl().context->readPixel(160, 90); }

  // Declared first and so destroyed last: the material, which uses the renderer's standard shader,
  // and the mesh go before it.
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<Material> red_;
  Mesh box_;  // uploaded in SetUp, once GL is known to be there
  LightParams light_;
};

TEST_F(RendererTest, RedBoxInFrontOfTheCameraAndSkyGradientAbove) {
  const CameraParams camera = lookingDownZ();
  renderer_->beginFrame();
  renderer_->setCamera(camera);
  renderer_->setLight(light_);
  renderer_->submit(box_, *red_, glm::mat4(1.0f));
  renderer_->render3D();
  EXPECT_LE(channelDistance(centre(), {255, 0, 0, 255}), 1);

  // The top row looks up by half the field of view: the sky is that far from horizon to zenith.
  const float slope = std::tan(glm::radians(30.0f)) * (1.0f - 1.0f / 180.0f);
  // slope / sqrt(1 + slope²) is the height of the unit view direction, about 0.498. The gradient
  // runs with its square root, so the expected mix is about 0.706 of the way to the zenith colour.
  const float up = std::sqrt(slope / std::sqrt(1.0f + slope * slope));
  const glm::vec3 expected = glm::mix(glm::vec3(camera.horizonColor), glm::vec3(camera.zenithColor), up);
  EXPECT_LE(channelDistance(gl().context->readPixel(160, 0), rgb(expected.r, expected.g, expected.b)), 3);
  // Straight ahead at the horizon (beside the box) the sky is the horizon colour.
  const glm::vec4 h = camera.horizonColor;
  EXPECT_LE(channelDistance(gl().context->readPixel(2, 90), rgb(h.r, h.g, h.b)), 2);
}

TEST_F(RendererTest, FogMixesTowardsItsColourWithDistance) {
  CameraParams camera = lookingDownZ(10.0f);
  camera.fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  camera.fogStart = 2.0f;
  camera.fogEnd = 60.0f;
  // Both distances lie between fog start and end, near the one and well towards the other. With
  // the 10 degree view the box still covers about 26 pixels at 39.5 m, so the centre pixel hits
  // it.
  for (float distance : {4.5f, 39.5f}) {
    SCOPED_TRACE(distance);
    renderer_->beginFrame();
    renderer_->setCamera(camera);
    renderer_->setLight(light_);
    // Moves the box's centre half a metre further back, so its front face lies exactly `distance`
    // from the camera at z = 3.
    renderer_->submit(box_, *red_, glm::translate(glm::mat4(1.0f), {0, 0, 3.0f - distance - 0.5f}));
    renderer_->render3D();
    // At 4.5 m the fog share is 2.5 / 58, about 0.04; at 39.5 m it is 37.5 / 58, about 0.65, which
    // turns the red into roughly 0.68, 0.32, 0.32.
    const float f = (distance - 2.0f) / 58.0f;
    EXPECT_LE(channelDistance(centre(), rgb(1.0f - 0.5f * f, 0.5f * f, 0.5f * f)), 2);
  }
}

// Top-down orthographic view over a lit floor; the light slants towards +x at half strength, so
// a 2 m pillar standing at x shades the floor from x + 0.5 to x + 2.5.
struct ShadowYard {
  // Holds one scene that tests redraw with changed settings. `at` and the two expected levels
  // depend on the camera and light set here, so they have to change together.
  explicit ShadowYard(const Renderer& renderer, const LightParams& base) : floor(renderer.standardShader()) {
    camera.position = {0, 10, 0};
    // Looking straight down, the usual up vector would be parallel to the view. With -z as up, +x
    // runs right and +z runs down the screen.
    camera.view = glm::lookAt(camera.position, {0, 0, 0}, {0, 0, -1});
    // 160/9 m by 10 m on 320x180 pixels gives 18 pixels per metre in both directions.
    camera.projection = glm::ortho(-80.0f / 9.0f, 80.0f / 9.0f, -5.0f, 5.0f, 0.1f, 20.0f);
    light = base;
    light.direction = {1, -1, 0};
    light.shadowStrength = 0.5f;
    floor.setColor("_Color", {0.8f, 0.8f, 0.8f, 1});
  }
  // One frame: the floor (casting nothing) and a pillar at each of `pillars`.
  void draw(Renderer& renderer, const std::vector<glm::vec3>& pillars) {
    renderer.beginFrame();
    renderer.setCamera(camera);
    renderer.setLight(light);
    // The floor must not cast, or it would be counted among the shadow casters that the tests
    // check.
    renderer.submit(ground, floor, glm::mat4(1.0f), false);
    for (const glm::vec3& p : pillars) renderer.submit(pillar, floor, glm::translate(glm::mat4(1.0f), p));
    renderer.render3D();
  }
  // Turns a floor position into a pixel: x = 1.5, z = 0 gives column 187, row 90. Positions must
  // stay inside about 8.9 m in x and 5 m in z, where the camera sees the floor.
  glm::u8vec4 at(float x, float z) const {
    return gl().context->readPixel(static_cast<int>((x * 9.0f / 80.0f + 1.0f) * 160.0f),
                                   static_cast<int>((z / 5.0f + 1.0f) * 90.0f));
  }
  // The light meets the floor at 45 degrees, hence the 0.7071. This gives about 0.636, or 162 of
  // 255.
  static constexpr float litLevel = 0.8f * (0.3f + 0.7f * 0.70710678f);
  // Half strength takes half of the direct light and leaves the ambient part, which gives about
  // 0.438, or 112 of 255. It holds for a shadow strength of 0.5 only.
  static constexpr float shadedLevel = 0.8f * (0.3f + 0.7f * 0.70710678f * 0.5f);
  const glm::u8vec4 lit = rgb(litLevel, litLevel, litLevel);
  const glm::u8vec4 shaded = rgb(shadedLevel, shadedLevel, shadedLevel);

  CameraParams camera;
  LightParams light;
  Material floor;
  Mesh ground{primitives::plane(30, 30)};
  Mesh pillar{primitives::box({1, 2, 1})};
};

TEST_F(RendererTest, ShadowDarkensOnlyWhereItFallsAndOnlyPerPixel) {
  ShadowYard yard(*renderer_, light_);
  // Draws one frame with a pillar at the origin and reads two spots: x = 1.5 is the middle of its
  // shadow, (-4, 3) is open floor. The renderer's stats describe the latest frame, so they are
  // checked before the next call.
  auto frame = [&](RenderPath path, float strength) {
    yard.camera.path = path;
    yard.light.shadowStrength = strength;
    yard.draw(*renderer_, {{0, 1, 0}});
    return std::pair{yard.at(1.5f, 0.0f), yard.at(-4.0f, 3.0f)};
  };
  const auto [vertexShadow, vertexOpen] = frame(RenderPath::VertexLit, 0.5f);
  EXPECT_FALSE(renderer_->stats().shadowPass);
  const auto [pixelShadow, pixelOpen] = frame(RenderPath::PerPixel, 0.5f);
  EXPECT_TRUE(renderer_->stats().shadowPass);
  EXPECT_EQ(renderer_->stats().shadowCasters, 1);

  EXPECT_LE(channelDistance(vertexOpen, yard.lit), 2);
  EXPECT_LE(channelDistance(vertexShadow, yard.lit), 2);
  EXPECT_LE(channelDistance(pixelOpen, vertexOpen), 2);
  EXPECT_LE(channelDistance(pixelShadow, yard.shaded), 3);

  // Strength 0 on the per-pixel path leaves no trace of the shadow.
  const auto [noShadow, noShadowOpen] = frame(RenderPath::PerPixel, 0.0f);
  // At strength 0 the shadow pass itself is skipped, not just made invisible.
  EXPECT_FALSE(renderer_->stats().shadowPass);
  EXPECT_LE(channelDistance(noShadow, vertexShadow), 2);

  // A wall running out of a map that covers 3 m round the middle: its shadow stops at the map's
  // edge instead of smearing on beyond it.
  yard.camera.path = RenderPath::PerPixel;
  yard.light.shadowStrength = 0.5f;
  // Only z = 0 lies inside the 3 m radius; the samples at z = 4.5 and -4.5 are beyond it, though
  // the wall extends past them.
  yard.light.shadowFocusRadius = 3.0f;
  std::vector<glm::vec3> wall;
  // The steps are exact in binary, so the loop does reach 4.5. Ten pillars 1 m wide stand side by
  // side and form a wall without gaps from -5 to 5.
  for (float z = -4.5f; z <= 4.5f; z += 1.0f) wall.push_back({0, 1, z});
  yard.draw(*renderer_, wall);
  EXPECT_LE(channelDistance(yard.at(1.5f, 0.0f), yard.shaded), 3);
  EXPECT_LE(channelDistance(yard.at(1.5f, 4.5f), yard.lit), 3);
  EXPECT_LE(channelDistance(yard.at(1.5f, -4.5f), yard.lit), 3);
}

TEST_F(RendererTest, StillCastersAreDrawnOnceAndOneThatMovesTakesItsShadowAlong) {
  ShadowYard yard(*renderer_, light_);
  struct Step {
    const char* what;
    int frames;
    glm::vec3 still;
    bool moverMoves;
    int draws;  // casters drawn into the map in the step's last frame
  };
  // The steps build on each other and must keep their order: the yard, the renderer and the
  // mover's position carry over. The 40 frames give the renderer time to treat a caster as still;
  // only the last frame's draws are compared. A change in what stands still costs a full redraw of
  // both.
  const Step steps[] = {
      {"first frame: both drawn", 1, {0, 1, 0}, true, 2},
      {"settled: only the mover is drawn", 40, {0, 1, 0}, true, 1},
      {"the still one moves: drawn again, its old shadow gone", 1, {0, 1, 3}, true, 2},
      {"everything stands: nothing drawn", 40, {0, 1, 3}, false, 0},
      {"the mover sets off: both drawn again", 1, {0, 1, 3}, true, 2},
  };
  // Starts at the first step's place, so `before` equals `still` there and the check for an old
  // shadow does not run on a pillar that never moved.
  glm::vec3 still = steps[0].still;
  float moverZ = -3.0f;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const glm::vec3 before = still;
    still = step.still;
    for (int frame = 0; frame < step.frames; ++frame) {
      if (step.moverMoves) moverZ += 0.02f;
      yard.draw(*renderer_, {still, {-5.0f, 1.0f, moverZ}});
    }
    // Both pillars count as casters even in frames that draw neither of them anew.
    EXPECT_EQ(renderer_->stats().shadowCasters, 2);
    EXPECT_EQ(renderer_->stats().shadowDraws, step.draws);
    EXPECT_LE(channelDistance(yard.at(still.x + 1.5f, still.z), yard.shaded), 3);
    // The mover stands at x = -5, so its shadow runs from -4.5 to -2.5 and -3.5 is the middle.
    EXPECT_LE(channelDistance(yard.at(-3.5f, moverZ), yard.shaded), 3);
    // One metre back is half a metre clear of the pillar. After the settled step the mover is at
    // -2.18 and the sample at -3.18, a spot the first frame's shadow covered (-3.48 to -2.48), so
    // a stale shadow would show.
    EXPECT_LE(channelDistance(yard.at(-3.5f, moverZ - 1.0f), yard.lit), 3) << "no trail behind the mover";
    // True only in the third step, where the pillar goes from z = 0 to z = 3, far enough for the
    // two shadows not to overlap.
    if (before != still) {
      EXPECT_LE(channelDistance(yard.at(before.x + 1.5f, before.z), yard.lit), 3) << "no shadow left where it stood";
    }
  }
}

TEST_F(RendererTest, WhatStandsInForAShadowIsDrawnOnlyWhileShadowsAreOn) {
  struct Case {
    RenderPath path;
    float strength;
    bool drawn;
  };
  // Shadows need both the per-pixel path and a strength above zero; the other two cases take away
  // one of these each.
  const Case cases[] = {{RenderPath::PerPixel, 0.5f, true}, {RenderPath::VertexLit, 0.5f, false}, {RenderPath::PerPixel, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "per pixel " << (c.path == RenderPath::PerPixel) << ", strength " << c.strength);
    renderer_->beginFrame();
    CameraParams camera = lookingDownZ();
    camera.skyGradient = false;
    camera.horizonColor = {1, 1, 1, 1};
    camera.path = c.path;
    LightParams light = light_;
    light.shadowStrength = c.strength;
    renderer_->setCamera(camera);
    renderer_->setLight(light);
    // The last two arguments say that the box casts no shadow itself and that it stands in for
    // one. When it is left out, the white background shows at the centre.
    renderer_->submit(box_, *red_, glm::mat4(1.0f), false, true);
    renderer_->render3D();
    EXPECT_LE(channelDistance(centre(), c.drawn ? glm::u8vec4{255, 0, 0, 255} : glm::u8vec4{255, 255, 255, 255}), 1);
  }
}

TEST_F(RendererTest, MaterialsDoNotLeakIntoEachOtherAndAlphaBlends) {
  // Submitted right after the red box, so a colour left over from that draw would turn this box
  // red.
  Material plain(renderer_->standardShader());  // no "_Color": the shader's white
  Material glass(renderer_->standardShader());
  glass.setColor("_Color", {0, 0, 1, 0.5f});
  renderer_->beginFrame();
  CameraParams camera = lookingDownZ();
  camera.skyGradient = false;
  camera.horizonColor = {1, 1, 1, 1};
  renderer_->setCamera(camera);
  renderer_->setLight(light_);
  renderer_->submit(box_, *red_, glm::translate(glm::mat4(1.0f), {-1.2f, 0, 0}));
  renderer_->submit(box_, plain, glm::translate(glm::mat4(1.0f), {1.2f, 0, 0}));
  renderer_->submit(box_, glass, glm::mat4(1.0f));
  renderer_->render3D();
  const auto& context = *gl().context;
  // The side boxes' front faces cover about columns 54 to 116 and 204 to 266, so 70 and 250 lie
  // well inside them.
  EXPECT_LE(channelDistance(context.readPixel(70, 90), {255, 0, 0, 255}), 1);
  EXPECT_LE(channelDistance(context.readPixel(250, 90), {255, 255, 255, 255}), 1);
  // Half-transparent blue over the white clear.
  EXPECT_LE(channelDistance(centre(), {128, 128, 255, 255}), 2);
}

TEST_F(RendererTest, SecondCameraDrawsOnlyInItsViewport) {
  CameraParams main = lookingDownZ();
  main.skyGradient = false;
  main.horizonColor = {0, 0, 1, 1};
  renderer_->beginFrame();
  renderer_->setLight(light_);
  // Submitted once and drawn by both render3D calls: the list lasts until the next beginFrame, and
  // only the camera changes in between.
  renderer_->submit(box_, *red_, glm::mat4(1.0f));
  renderer_->setCamera(main);
  renderer_->render3D();
  CameraParams inset = main;
  inset.horizonColor = {0, 1, 0, 1};
  // The viewport counts rows from the bottom, readPixel from the top, so the inset covers columns
  // 220 to 319 and rows 0 to 79. (230, 10) is therefore inside it and (230, 90) just below it,
  // where the main camera's blue must survive.
  inset.viewport = {220, 100, 100, 80};  // top-right corner, counted from the bottom-left
  inset.path = RenderPath::VertexLit;
  renderer_->setCamera(inset);
  renderer_->render3D();
  const auto& context = *gl().context;
  EXPECT_LE(channelDistance(centre(), {255, 0, 0, 255}), 1);
  EXPECT_EQ(context.readPixel(10, 10), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(context.readPixel(230, 10), glm::u8vec4(0, 255, 0, 255));
  EXPECT_LE(channelDistance(context.readPixel(270, 40), {255, 0, 0, 255}), 1);  // the inset's box
  EXPECT_EQ(context.readPixel(230, 90), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RendererTest, BlitCopiesOrRunsAnEffect) {
  RenderTarget* scene = renderer_->effectTarget(0);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->width(), 320);
  renderer_->beginFrame();
  renderer_->setCamera(lookingDownZ());
  renderer_->setLight(light_);
  renderer_->submit(box_, *red_, glm::mat4(1.0f));
  // Draws into the off-screen target; the drawable only gets the picture through the blit that
  // follows.
  renderer_->render3D(scene);
  Image copy;
  renderer_->blit(scene, nullptr);
  gl().context->readPixels(copy);
  EXPECT_LE(channelDistance(copy.at(160, 90), {255, 0, 0, 255}), 1);

  Material hex(gl().shaders->find("Super_Hexagon"));
  ASSERT_TRUE(hex.shader());
  hex.setFloat("_AlphaHexa", 0.0f);
  Image image;
  renderer_->blit(scene, nullptr, &hex);
  gl().context->readPixels(image);
  int changed = 0;
  // Counts bytes that differ by more than 1, which leaves room for rounding in the effect's
  // arithmetic.
  for (std::size_t i = 0; i < image.rgba.size(); ++i) changed += std::abs(image.rgba[i] - copy.rgba[i]) > 1;
  EXPECT_EQ(changed, 0) << "no hexagon mix shows the source untouched";

  hex.setFloat("_AlphaHexa", 1.0f);
  hex.setFloat("_Value", 2.0f);
  hex.setColor("_BorderColor", {0, 1, 0, 1});
  hex.setColor("_HexaColor", {0, 0, 0, 0});
  hex.setFloat("_BorderSize", 0.05f);
  renderer_->blit(scene, nullptr, &hex);
  gl().context->readPixels(image);
  int green = 0;
  for (int y = 0; y < 180; ++y) {
    // The bytes are promoted to int before 60 is added, so a bright red cannot wrap round and pass
    // as green.
    for (int x = 0; x < 320; ++x) green += image.at(x, y).g > image.at(x, y).r + 60;
  }
  // The bounds are 1152 and 28800 of 57600 pixels: borders must be visible, yet must not flood the
  // picture.
  EXPECT_GT(green, 320 * 180 / 50) << "hexagon borders in the border colour";
  EXPECT_LT(green, 320 * 180 / 2);

  // The time parameter moves the look.
  Image later;
  // The material keeps the values set above, so time is the only input that differs between the
  // two images.
  hex.setFloat("_TimeX", 25.0f);
  renderer_->blit(scene, nullptr, &hex);
  gl().context->readPixels(later);
  EXPECT_NE(later.rgba, image.rgba);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheDrawable) {
  renderer_->beginFrame();
  renderer_->setCamera(lookingDownZ());
  renderer_->setLight(light_);
  renderer_->submit(box_, *red_, glm::mat4(1.0f));
  renderer_->render3D();
  const std::filesystem::path dir = std::filesystem::path(CARPARK_BUILD_DIR) / "test-output";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "render-screenshot.png").string();
  std::string error;
  ASSERT_TRUE(gl().context->saveScreenshot(path, error)) << error;
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file stores, which the stride of 4 bytes in `at` relies on.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(pixels) << stbi_failure_reason();
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  // Rows run top-down in the file, as on screen.
  auto at = [&](int x, int y) {
    const unsigned char* p = pixels + (y * w + x) * 4;
    return glm::u8vec4(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(at(160, 90), gl().context->readPixel(160, 90));
  EXPECT_EQ(at(160, 0), gl().context->readPixel(160, 0));
  // Without a difference between top and bottom, a file written upside down would also pass the
  // comparison of the top row.
  EXPECT_NE(at(160, 0), at(160, 179));
  stbi_image_free(pixels);
  // A path that cannot be written must give false and a message naming it, not a crash.
  EXPECT_FALSE(gl().context->saveScreenshot("/nonexistent-dir/x.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace engine::gfx
