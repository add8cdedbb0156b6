// Compiling and linking programs, and reading their uniforms back.
// Depends on GlFunctions.
#include "engine/render/Shader.hpp"

#include "engine/render/GlFunctions.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::gfx {

using namespace gl;

namespace {

// Turns GLSL source text into linked GL programs and keeps what drawing code asks of them later:
// built-in uniform locations, a name-sorted uniform list and the defaults parsed from source
// comments. Both factories end in build(): compile() calls it at once, while deferred() parks the
// sources in pending_ until the first ready(). Everything here needs a current GL context except
// deferred(), which only stores strings. The names in this table stand in the order of the Builtin
// enum, because build() pairs them by index.
constexpr std::array<const char*, static_cast<int>(Builtin::Count)> kBuiltinNames = {
    "u_Model",       "u_NormalMatrix", "u_ViewProj",       "u_InvViewProj", "u_CameraPos",
    "u_LightDir",    "u_LightColor",   "u_Ambient",        "u_PerPixel",    "u_ShadowStrength",
    "u_ShadowMatrix", "u_ShadowMap",   "u_ShadowTexel",    "u_FogColor",    "u_FogRange",
    "u_SkyZenith",   "u_SkyHorizon",   "u_Texture",        "u_ViewSize"};

GLuint compileStage(GLenum stage, std::string_view source, const std::string& label,
                    std::string& error) {
  const GLuint shader = glCreateShader(stage);
  // The length goes along explicitly because a string_view need not end in a NUL.
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // At least one byte, so the buffer is never empty even when the driver reports no log; resizing
  // to strlen then drops the terminator and padding.
  std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  error = label + ": compile failed: " + log;
  glDeleteShader(shader);
  return 0;
}

// Samplers are kept out of materialUniforms_, since a texture binding has no vec4 value to fall
// back on.
bool isSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_3D ||
         type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_ARRAY;
}

// "uniform vec4 _Color; // default 1 1 1 1" gives _Color its value when a material is silent.
void readDefaults(std::string_view source, std::vector<Shader::Uniform>& uniforms) {
  // The optional middle word lets a precision qualifier through, as in "uniform lowp vec4
  // _Color;".
  static const std::regex line(R"(uniform\s+\w+\s+(?:\w+\s+)?(\w+)\s*;\s*//\s*default\s+([-+0-9.eE ,]+))");
  const std::string text(source);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator();
       ++it) {
    const std::string name = (*it)[1].str();
    auto u = std::find_if(uniforms.begin(), uniforms.end(), [&](const auto& x) { return x.name == name; });
    // The linker drops uniforms that nothing uses, so a declared default may have no entry to go
    // to.
    if (u == uniforms.end()) continue;
    std::string values = (*it)[2].str();
    std::replace(values.begin(), values.end(), ',', ' ');
    const char* p = values.c_str();
    // Reads up to four numbers and leaves the rest at 0: "default 0.5, 1" gives (0.5, 1, 0, 0).
    // strtof not advancing marks the end of the list.
    for (int i = 0; i < 4; ++i) {
      char* end = nullptr;
      const float v = std::strtof(p, &end);
      if (end == p) break;
      u->fallback[i] = v;
      p = end;
    }
  }
}

}  // namespace

std::shared_ptr<Shader> Shader::compile(std::string name, std::string_view vertexSource,
                                        std::string_view fragmentSource,
                                        const std::string& vertexLabel,
                                        const std::string& fragmentLabel, std::string& error) {
  std::shared_ptr<Shader> shader(new Shader());
  shader->name_ = std::move(name);
  if (!shader->build(vertexSource, fragmentSource, vertexLabel, fragmentLabel, error)) return nullptr;
  return shader;
}

std::shared_ptr<Shader> Shader::deferred(std::string name, std::string vertexSource,
                                         std::string fragmentSource, std::string vertexLabel,
                                         std::string fragmentLabel) {
  std::shared_ptr<Shader> shader(new Shader());
  shader->name_ = std::move(name);
  shader->pending_ = std::make_unique<Pending>(Pending{std::move(vertexSource), std::move(fragmentSource),
                                                       std::move(vertexLabel), std::move(fragmentLabel), "", false});
  return shader;
}

bool Shader::ready() const {
  if (!pending_) return true;
  if (!pending_->tried) {
    // Set before building, so a shader that fails is tried once; later calls skip to the program_
    // test and return false.
    pending_->tried = true;
    // Drawing code holds const shaders, so the late build has to write its results through a cast.
    auto& self = const_cast<Shader&>(*this);
    Pending& p = *pending_;
    if (self.build(p.vertexSource, p.fragmentSource, p.vertexLabel, p.fragmentLabel, p.error)) {
      // Only after build() has returned, as it reads these strings through views. clear() alone
      // would keep the capacity, hence shrink_to_fit(); pending_ itself stays.
      p.vertexSource.clear();
      p.vertexSource.shrink_to_fit();
      p.fragmentSource.clear();
      p.fragmentSource.shrink_to_fit();
    }
  }
  return program_ != 0;
}

bool Shader::releaseCompiler() {
  // Makes this cheap to call each frame: without a build since the last release there is nothing
  // to do.
  if (!compiledSinceRelease_) return false;
  compiledSinceRelease_ = false;
  glReleaseShaderCompiler();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return true;
}

bool Shader::build(std::string_view vertexSource, std::string_view fragmentSource,
                   const std::string& vertexLabel, const std::string& fragmentLabel, std::string& error) {
  // Set before the first stage, so failed compiles count too: they also make the driver load its
  // compiler.
  compiledSinceRelease_ = true;
  const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, vertexLabel, error);
  if (!vs) return false;
  const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, fragmentLabel, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Once attached, the stages are only flagged here; GL frees them together with the program,
  // whether linking worked or not.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
    glGetProgramInfoLog(program, logLength, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    error = vertexLabel + " + " + fragmentLabel + ": link failed: " + log;
    glDeleteProgram(program);
    return false;
  }

  program_ = program;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char buffer[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
    std::string uniformName(buffer, static_cast<size_t>(length));
    // Arrays report "name[0]"; we address their first element by the bare name.
    if (const auto bracket = uniformName.find('['); bracket != std::string::npos) {
      uniformName.resize(bracket);
    }
    // The location is looked up with the untrimmed buffer, while the stored name has lost its
    // "[0]".
    uniforms_.push_back({uniformName, glGetUniformLocation(program, buffer), type, {}});
  }
  // Defaults are filled in before the loop below copies entries into materialUniforms_, or the
  // copies would miss them. The fragment stage comes second, so its default wins where both stages
  // give one.
  readDefaults(vertexSource, uniforms_);
  readDefaults(fragmentSource, uniforms_);
  // uniform() does a binary search and relies on this order.
  std::sort(uniforms_.begin(), uniforms_.end(),
            [](const Uniform& a, const Uniform& b) { return a.name < b.name; });
  for (const Uniform& u : uniforms_) {
    if (!u.name.empty() && u.name[0] == '_' && !isSampler(u.type)) materialUniforms_.push_back(u);
  }
  for (int b = 0; b < static_cast<int>(Builtin::Count); ++b) {
    // A built-in the shader does not declare gets -1, which glUniform calls silently ignore, so
    // the renderer can set it regardless.
    builtins_[b] = glGetUniformLocation(program, kBuiltinNames[b]);
  }
  return true;
}

// program_ is still 0 for a deferred shader that was never drawn with or failed to build.
Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

// For a deferred shader call ready() first; until then program_ is 0 and this would unbind the
// current program.
void Shader::use() const { glUseProgram(program_); }

// The pointer goes into uniforms_, which only build() fills, so it holds for the shader's
// lifetime. Before a deferred shader is built the answer is nullptr.
const Shader::Uniform* Shader::uniform(std::string_view name) const {
  const auto it = std::lower_bound(uniforms_.begin(), uniforms_.end(), name,
                                   [](const Uniform& u, std::string_view n) { return u.name < n; });
  return it != uniforms_.end() && it->name == name ? &*it : nullptr;
}

}  // namespace engine::gfx
