// Shared headless GL for the renderer tests: one context for the whole program, the shader
// library over the build's content, and small scene helpers.
// Depends on engine_render and GoogleTest.
#pragma once

#include "engine/render/GlFunctions.hpp"
#include "engine/render/GraphicsContext.hpp"
#include "engine/render/ShaderLibrary.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::gfx::test {

inline std::string contentDir() { return std::string(CARPARK_BUILD_DIR) + "/content"; }

struct Gl {
  std::unique_ptr<GraphicsContext> context;
  std::unique_ptr<ShaderLibrary> shaders;  // declared after: goes before the context does
  std::string error;
};

// Created on first use at 320x180; later tests reuse it.
inline Gl& gl() {
  static Gl instance = [] {
    Gl g;
    // Mesa offers 3.2 otherwise, which would hide uses of later features.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    ContextOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    g.context = GraphicsContext::create(options, g.error);
    if (g.context) g.shaders = std::make_unique<ShaderLibrary>(contentDir());
    return g;
  }();
  return instance;
}

#define REQUIRE_GL()                                                   \
  do {                                                                 \
    if (!::engine::gfx::test::gl().context) {                          \
      GTEST_SKIP() << "no GL here: " << ::engine::gfx::test::gl().error; \
    }                                                                  \
  } while (0)

// Fixtures call this when done: any GL error means a call the driver rejected.
inline void expectNoGlError() {
  if (gl().context) {
    EXPECT_EQ(::engine::gfx::gl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

inline int channelDistance(glm::u8vec4 a, glm::u8vec4 b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
  return d;
}

}  // namespace engine::gfx::test
