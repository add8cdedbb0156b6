// The GL ES 3.0 context: an SDL2 window, or EGL surfaceless drawing into an off-screen "screen".
// Depends on SDL2, EGL and GlFunctions; everything else in engine::gfx needs one of these alive.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/ScreenArea.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine::gfx {

struct ContextOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string title = "carpark";
  bool resizable = true;
  bool vsync = false;
};

// Pixels with row 0 at the top, 4 bytes a pixel (RGBA).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  glm::u8vec4 at(int x, int y) const;
};

class GraphicsContext {
 public:
  // nullptr with a reason in `error` when no GL ES 3.0 can be had; the game then runs undrawn.
  static std::unique_ptr<GraphicsContext> create(const ContextOptions& options, std::string& error);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  const std::string& rendererName() const { return renderer_; }  // GL_RENDERER
  const std::string& glVersion() const { return version_; }       // GL_VERSION
  // SDL's video driver ("x11", "wayland", "offscreen", ...) or "egl-surfaceless".
  const std::string& backendName() const { return backend_; }
  bool headless() const { return headless_; }
  bool softwareRenderer() const;  // llvmpipe/softpipe: fill rate is precious

  // Size of the drawable in pixels; follows window resizes.
  int drawableWidth() const;
  int drawableHeight() const;
  // Where the game is drawn in it (ScreenArea.hpp): everything but the bars of a portrait or
  // very wide screen. width() and height() are that area's: the size the game draws at.
  ScreenArea area() const { return screenArea(drawableWidth(), drawableHeight()); }
  int width() const { return area().width; }
  int height() const { return area().height; }
  SDL_Window* window() const { return window_; }

  // The framebuffer that stands for the screen (0 in a window) and binding it with the game's
  // area as the viewport.
  unsigned screenFramebuffer() const { return screenFbo_; }
  void bindScreen() const;
  // Keeps drawing to the screen inside the game's area (clears ignore the viewport); a clip
  // rectangle in area pixels (origin top-left) narrows it further.
  void scissorToArea() const;
  void scissorToArea(int x, int y, int width, int height) const;
  // Blackens the bars around the game's area, if it has any; once a frame, before drawing.
  void clearBars() const;

  void makeCurrent() const;  // only needed when one thread uses more than one context
  void present();            // swap buffers; nothing to do headless
  void finish() const;  // wait for the GPU: for timing and before reading back

  // The whole screen (bars included) as drawn so far this frame: read before present().
  void readPixels(Image& out) const;
  glm::u8vec4 readPixel(int x, int y) const;  // x, y from the top-left; zero outside
  bool saveScreenshot(const std::string& path, std::string& error) const;

 private:
  GraphicsContext() = default;
  bool createWindowed(const ContextOptions& options, std::string& error);
  bool createHeadless(const ContextOptions& options, std::string& error);
  bool finishSetup(std::string& error);

  bool headless_ = false;
  std::string renderer_;
  std::string version_;
  std::string backend_;
  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;
  bool sdlVideoStarted_ = false;
  void* eglDisplay_ = nullptr;
  void* eglContext_ = nullptr;
  int headlessWidth_ = 0;
  int headlessHeight_ = 0;
  unsigned screenFbo_ = 0;
  unsigned colorRbo_ = 0;
  unsigned depthRbo_ = 0;
};

}  // namespace engine::gfx
