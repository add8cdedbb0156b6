// The memory floor of drawing on this machine: a GL ES 3.0 context, a 1280x720 framebuffer
// and one triangle, through the game's own context code (EGL surfaceless, or a window with
// --window). Prints "peak memory N MB" (VmHWM) after a few finished frames; what the game
// holds above this is ours.
#include "engine/render/GlFunctions.hpp"
#include "engine/render/GraphicsContext.hpp"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace engine::gfx;
using namespace engine::gfx::gl;

double peakMemoryMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

GLuint stage(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

const char* kVertex =
    "#version 300 es\n"
    "void main() {\n"
    "  vec2 p = vec2(gl_VertexID == 1 ? 1.0 : -1.0, gl_VertexID == 2 ? 1.0 : -1.0);\n"
    "  gl_Position = vec4(p * 0.8, 0.0, 1.0);\n"
    "}\n";
const char* kFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "out vec4 color;\n"
    "void main() { color = vec4(1.0, 0.5, 0.2, 1.0); }\n";

}  // namespace

int main(int argc, char** argv) {
  ContextOptions options;
  options.headless = !(argc > 1 && std::string(argv[1]) == "--window");
  options.title = "memory floor";
  std::string error;
  auto context = GraphicsContext::create(options, error);
  if (!context) {
    std::fprintf(stderr, "floor: %s\n", error.c_str());
    return 1;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, stage(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, stage(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  for (int frame = 0; frame < 10; ++frame) {
    context->bindScreen();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    context->finish();
    context->present();
  }
  std::printf("peak memory %f MB\n", peakMemoryMb());
  return 0;
}
