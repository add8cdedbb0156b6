// Context creation for both paths, the GL loader hook-up, and reading the screen back.
// Depends on SDL2 (window path), EGL (headless path), stb_image_write (screenshots).
#include "engine/render/GraphicsContext.hpp"

#include "engine/render/GlFunctions.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::gfx {

using namespace gl;

namespace {

// Headless contexts share one EGL display; it may only be terminated when the last one goes.
int liveEglContexts = 0;

// Gives SDL's lookup the ProcLoader signature. createWindowed uses it only once its context
// exists, since SDL looks names up for the current context.
void* sdlProc(const char* name) { return SDL_GL_GetProcAddress(name); }
// EGL returns a generic function pointer, which needs the cast to become the void* that ProcLoader
// promises.
void* eglProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  // glGetString returns null on an error, and building a std::string from null is undefined, so
  // that case becomes an empty string.
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

glm::u8vec4 Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Widening y first keeps the product out of int range limits. In an image 4 wide, pixel (1, 2)
  // starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::unique_ptr<GraphicsContext> GraphicsContext::create(const ContextOptions& options,
                                                         std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "graphics context: size " + std::to_string(options.width) + "x" +
            std::to_string(options.height) + " is not positive";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. From here on a failed step just
  // returns, and the destructor releases whatever had been made so far.
  std::unique_ptr<GraphicsContext> context(new GraphicsContext());
  context->headless_ = options.headless;
  const bool made = options.headless ? context->createHeadless(options, error)
                                     : context->createWindowed(options, error);
  if (!made || !context->finishSetup(error)) return nullptr;
  return context;
}

bool GraphicsContext::createWindowed(const ContextOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video init failed: ") + SDL_GetError();
    return false;
  }
  // Recorded at once so that every later failure still gets its matching SDL_QuitSubSystem from
  // the destructor.
  sdlVideoStarted_ = true;
  backend_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";
  // SDL reads these attributes when it creates the window and context, so they must all be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // With high DPI allowed the drawable can have more pixels than the window size asked for, which
  // is why sizes are queried from SDL and not taken from the options.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    error = "SDL window (" + backend_ + ") failed: " + SDL_GetError();
    return false;
  }
  sdlContext_ = SDL_GL_CreateContext(window_);
  if (!sdlContext_) {
    error = "GL ES 3.0 context on SDL (" + backend_ + ") failed: " + SDL_GetError();
    return false;
  }
#if !defined(__EMSCRIPTEN__)  // a page's animation frames pace it
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#endif
  return gl::loadFunctions(sdlProc, error);
}

bool GraphicsContext::createHeadless(const ContextOptions& options, std::string& error) {
  backend_ = "egl-surfaceless";
  // Asking without a display yields the client extensions, or null where EGL does not support that
  // query.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return false;
  }
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "EGL lacks eglGetPlatformDisplayEXT";
    return false;
  }
  // The surfaceless platform takes no native display (EGL_DEFAULT_DISPLAY is an int in some headers).
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    error = std::string("EGL surfaceless display could not be initialised (error ") + code + ")";
    return false;
  }
  // Storing the display and raising the count go together, after initialisation has succeeded: the
  // destructor lowers the count exactly when eglDisplay_ is set.
  eglDisplay_ = display;
  ++liveEglContexts;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = "EGL cannot bind the GL ES API";
    return false;
  }
  // Surfaceless displays offer pbuffer configs only; the default asks for window ones.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(display, configAttribs, &config, 1, &configCount) || configCount < 1) {
    error = "EGL has no config for GL ES 3";
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                   EGL_NONE};
  eglContext_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (eglContext_ == EGL_NO_CONTEXT) {
    eglContext_ = nullptr;
    error = "EGL could not create a GL ES 3.0 context";
    return false;
  }
  // With no surface there is no default framebuffer to draw to, so the renderbuffers made below
  // take the role of the screen.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext_)) {
    error = "EGL could not make the surfaceless context current";
    return false;
  }
  // The framebuffer calls below go through these pointers, so loading has to come first.
  if (!gl::loadFunctions(eglProc, error)) return false;

  headlessWidth_ = options.width;
  headlessHeight_ = options.height;
  glGenFramebuffers(1, &screenFbo_);
  glGenRenderbuffers(1, &colorRbo_);
  glGenRenderbuffers(1, &depthRbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorRbo_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, options.width, options.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRbo_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, options.width, options.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "headless screen framebuffer " + std::to_string(options.width) + "x" +
            std::to_string(options.height) + " is incomplete";
    return false;
  }
  return true;
}

bool GraphicsContext::finishSetup(std::string& error) {
  renderer_ = glString(GL_RENDERER);
  version_ = glString(GL_VERSION);
  // "OpenGL ES 3.2 Mesa ..." – anything below 3.0 cannot run our shaders.
  const auto at = version_.find("OpenGL ES ");
  // The prefix is 10 characters long, so index 10 past its start holds the major version: '3' in
  // "OpenGL ES 3.2" passes, '2' fails. A desktop string such as "4.6.0" lacks the prefix and is
  // refused too.
  if (at == std::string::npos || version_.size() < at + 11 || version_[at + 10] < '3') {
    error = "need OpenGL ES 3.0, the driver gives \"" + version_ + "\" (" + backend_ + ")";
    return false;
  }
  bindScreen();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

GraphicsContext::~GraphicsContext() {
  // GL objects go first, while their context still exists. After that come context, window and
  // video subsystem, each before the thing it depends on.
  if (screenFbo_ && glDeleteFramebuffers) {
    glDeleteFramebuffers(1, &screenFbo_);
    glDeleteRenderbuffers(1, &colorRbo_);
    glDeleteRenderbuffers(1, &depthRbo_);
  }
  if (sdlContext_) SDL_GL_DeleteContext(sdlContext_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (eglDisplay_) {
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglContext_) eglDestroyContext(eglDisplay_, eglContext_);
    if (--liveEglContexts == 0) eglTerminate(eglDisplay_);
  }
}

bool GraphicsContext::softwareRenderer() const {
  return renderer_.find("llvmpipe") != std::string::npos ||
         renderer_.find("softpipe") != std::string::npos;
}

int GraphicsContext::drawableWidth() const {
  // Headless there is no window to ask; the size stays the one given at creation.
  if (headless_) return headlessWidth_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GraphicsContext::drawableHeight() const {
  if (headless_) return headlessHeight_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GraphicsContext::bindScreen() const {
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  // With a drawable 800 high and an area at y 30 of height 700, the viewport's bottom edge is 800
  // - 30 - 700 = 70.
  const ScreenArea a = area();
  // GL counts rows from the bottom.
  glViewport(a.x, drawableHeight() - a.y - a.height, a.width, a.height);
}

void GraphicsContext::scissorToArea() const {
  const ScreenArea a = area();
  scissorToArea(0, 0, a.width, a.height);
}

void GraphicsContext::scissorToArea(int x, int y, int width, int height) const {
  const ScreenArea a = area();
  glEnable(GL_SCISSOR_TEST);
  // GL rejects a negative size and would keep the previous rectangle, so an inverted clip becomes
  // an empty one. With a drawable 800 high, area y 40, clip y 10 and height 100, the lower edge is
  // 650.
  glScissor(a.x + x, drawableHeight() - a.y - y - height, std::max(0, width), std::max(0, height));
}

void GraphicsContext::clearBars() const {
  if (!area().boxed) return;
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  // A clear obeys the scissor, so it must be off to reach the bars. The whole drawable turns black
  // and the test stays off, so scissorToArea has to be called afterwards.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GraphicsContext::makeCurrent() const {
  if (window_) {
    SDL_GL_MakeCurrent(window_, sdlContext_);
  } else {
    eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext_);
  }
}

void GraphicsContext::present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void GraphicsContext::finish() const { glFinish(); }

void GraphicsContext::readPixels(Image& out) const {
  out.width = drawableWidth();
  out.height = drawableHeight();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (out.rgba.empty()) return;
  // Binds the read target only, leaving the framebuffer being drawn to as it was.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows run bottom-up; callers and PNG files want top-down.
  const size_t stride = static_cast<size_t>(out.width) * 4;
  // Swaps each row with its mirror, stopping halfway, as going on would undo the flip. With 5
  // rows, 0 and 4 then 1 and 3 trade places and row 2 stays.
  for (int y = 0; y < out.height / 2; ++y) {
    std::swap_ranges(out.rgba.begin() + y * stride, out.rgba.begin() + (y + 1) * stride,
                     out.rgba.begin() + (out.height - 1 - y) * stride);
  }
}

glm::u8vec4 GraphicsContext::readPixel(int x, int y) const {
  const int w = drawableWidth(), h = drawableHeight();
  if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
  glm::u8vec4 pixel{0, 0, 0, 0};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The top row, y 0, is GL row h - 1: 719 in a drawable 720 high.
  glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel[0]);
  return pixel;
}

bool GraphicsContext::saveScreenshot(const std::string& path, std::string& error) const {
  Image image;
  readPixels(image);
  // A drawable with a zero side gives no pixels, so this stops before an empty image reaches the
  // PNG writer.
  if (image.rgba.empty()) {
    error = "screenshot " + path + ": the drawable is empty";
    return false;
  }
  // The screen's alpha carries no meaning; a PNG viewer would show it as holes.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    error = "screenshot " + path + ": could not write the PNG file";
    return false;
  }
  return true;
}

}  // namespace engine::gfx
