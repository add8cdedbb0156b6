// Context creation: the headless path's facts, bad options, and the SDL window path on SDL's
// off-screen video driver (no display needed), including resizes.
// Depends on engine_render, SDL2 and EGL.
#include "RenderTestSupport.hpp"

#include "engine/render/Renderer.hpp"

#include <SDL.h>

namespace engine::gfx {
namespace {

using test::gl;

// Creates graphics contexts without a window and through SDL, and checks what they report, how a
// bad size is refused and that a drawn frame can be read back. The headless facts come from the
// context shared through gl(), while the window test makes a second one and has to hand the shared
// one back when it is done.
TEST(GraphicsContext, HeadlessReportsItsPathAndSize) {
  REQUIRE_GL();
  const GraphicsContext& c = *gl().context;
  EXPECT_EQ(c.backendName(), "egl-surfaceless");
  EXPECT_TRUE(c.headless());
  EXPECT_FALSE(c.rendererName().empty());
  EXPECT_NE(c.glVersion().find("OpenGL ES 3.0"), std::string::npos) << c.glVersion();
  EXPECT_EQ(c.width(), 320);
  EXPECT_EQ(c.height(), 180);
  // Valid columns are 0 to 319; a read outside them gives all zeros, alpha included.
  EXPECT_EQ(c.readPixel(-1, 0), glm::u8vec4(0));
  EXPECT_EQ(c.readPixel(320, 0), glm::u8vec4(0));
}

TEST(GraphicsContext, BadSizeIsRefusedWithAReason) {
  ContextOptions options;
  options.headless = true;
  options.width = 0;
  std::string error;
  EXPECT_FALSE(GraphicsContext::create(options, error));
  // Only the width was changed, so the message shows it beside the default height.
  EXPECT_NE(error.find("0x720"), std::string::npos) << error;
}

TEST(GraphicsContext, WindowOnSdlOffscreenDriverDrawsAndFollowsResizes) {
  REQUIRE_GL();
  // SDL picks its video driver when it starts up, so this has to be set before the window is
  // created.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ContextOptions options;
  options.width = 200;
  options.height = 100;
  std::string error;
  {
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
    // The new size must show at once, without another frame or present().
    EXPECT_EQ(window->width(), 300);
    EXPECT_EQ(window->height(), 120);
  }
  unsetenv("SDL_VIDEODRIVER");
  // GL calls go to the current context, and the tests that follow expect that to be the shared
  // one.
  gl().context->makeCurrent();
}

}  // namespace
}  // namespace engine::gfx
