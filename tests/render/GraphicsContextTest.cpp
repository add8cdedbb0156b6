// Context creation: the headless path's facts, bad options, and the SDL window path on SDL's
// off-screen video driver (no display needed), including resizes.
// Depends on engine_render, SDL2 and EGL.
#include "RenderTestSupport.hpp"

#include "engine/render/Renderer.hpp"

#include <SDL.h>

namespace engine::gfx {
namespace {

using test::gl;

TEST(GraphicsContext, HeadlessReportsItsPathAndSize) {
  REQUIRE_GL();
  const GraphicsContext& c = *gl().context;
  EXPECT_EQ(c.backendName(), "egl-surfaceless");
  EXPECT_TRUE(c.headless());
  EXPECT_FALSE(c.rendererName().empty());
  EXPECT_NE(c.glVersion().find("OpenGL ES 3.0"), std::string::npos) << c.glVersion();
  EXPECT_EQ(c.width(), 320);
  EXPECT_EQ(c.height(), 180);
  // Valid columns run from 0 to 319, so -1 and 320 lie one step past either edge; both must give
  // all zeros, alpha included, where a drawn pixel would have alpha 255.
  EXPECT_EQ(c.readPixel(-1, 0), glm::u8vec4(0));
  EXPECT_EQ(c.readPixel(320, 0), glm::u8vec4(0));
}

TEST(GraphicsContext, APortraitScreenDrawsTheGameInA4To3BandBetweenBlackBars) {
  REQUIRE_GL();
  ContextOptions options;
  options.headless = true;
  options.width = 90;
  options.height = 160;
  std::string error;
  auto portrait = GraphicsContext::create(options, error);
  ASSERT_TRUE(portrait) << error;
  const ScreenArea area = portrait->area();
  EXPECT_TRUE(area.boxed);
  EXPECT_EQ(area.width, 90);
  EXPECT_EQ(area.height, 68);  // 90 / (4/3), rounded
  // The band leaves 160 - 68 = 92 rows, split into 46 above and 46 below, so it covers rows 46 to
  // 113. The pixel reads further down probe exactly those edges: 45 and 114 are bar, 46 is game.
  EXPECT_EQ(area.y, 46);
  // Width and height report the band, while readPixel below still counts over the whole 90x160
  // drawable.
  EXPECT_EQ(portrait->width(), 90);
  EXPECT_EQ(portrait->height(), 68);
  ShaderLibrary shaders(test::contentDir());
  Renderer renderer(*portrait, shaders);
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  CameraParams camera;
  // Without the gradient the background is one flat colour, so pure green marks what the frame
  // covered although nothing is submitted.
  camera.skyGradient = false;
  camera.horizonColor = {0, 1, 0, 1};
  portrait->clearBars();
  renderer.beginFrame();
  renderer.setCamera(camera);
  renderer.render3D();
  EXPECT_EQ(portrait->readPixel(45, 80), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(portrait->readPixel(45, 46), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(portrait->readPixel(45, 45), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(portrait->readPixel(45, 114), glm::u8vec4(0, 0, 0, 255));
  EXPECT_EQ(portrait->readPixel(45, 5), glm::u8vec4(0, 0, 0, 255));
  // Landscape shapes from 4:3 to 21:9 use the whole drawable.
  for (const auto& [w, h] : {std::pair{1024, 768}, {1280, 720}, {1920, 1080}, {2340, 1080}, {2560, 1080}}) {
    EXPECT_FALSE(screenArea(w, h).boxed) << w << "x" << h;
  }
}

TEST(GraphicsContext, BadSizeIsRefusedWithAReason) {
  ContextOptions options;
  options.headless = true;
  options.width = 0;
  std::string error;
  EXPECT_FALSE(GraphicsContext::create(options, error));
  // There is no REQUIRE_GL in this test, so the size has to be refused before GL is needed. Only
  // the width was set; the 720 is the default height.
  EXPECT_NE(error.find("0x720"), std::string::npos) << error;
}

TEST(GraphicsContext, WindowOnSdlOffscreenDriverDrawsAndFollowsResizes) {
  REQUIRE_GL();
  // SDL picks its video driver when video starts, so this has to be set before the window is
  // created.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ContextOptions options;
  options.width = 200;
  options.height = 100;
  std::string error;
  {
    // The inner scope ends renderer, shaders and window, in that order, before the environment and
    // the shared context are restored.
    auto window = GraphicsContext::create(options, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->backendName(), "offscreen");
    EXPECT_FALSE(window->headless());
    EXPECT_NE(window->glVersion().find("OpenGL ES 3."), std::string::npos);
    EXPECT_EQ(window->width(), 200);
    ShaderLibrary shaders(test::contentDir());
    Renderer renderer(*window, shaders);
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    CameraParams camera;
    camera.skyGradient = false;
    camera.horizonColor = {0, 1, 0, 1};
    renderer.beginFrame();
    renderer.setCamera(camera);
    renderer.render3D();
    EXPECT_EQ(window->readPixel(100, 50), glm::u8vec4(0, 255, 0, 255));
    window->present();
    SDL_SetWindowSize(window->window(), 300, 120);
    // No event loop runs between the resize and these reads, so the new size has to show without
    // one.
    EXPECT_EQ(window->drawableWidth(), 300);
    EXPECT_EQ(window->drawableHeight(), 120);
  }
  unsetenv("SDL_VIDEODRIVER");
  // The window brought its own context; the tests that follow draw with the shared one and need it
  // current again.
  gl().context->makeCurrent();
}

}  // namespace
}  // namespace engine::gfx
