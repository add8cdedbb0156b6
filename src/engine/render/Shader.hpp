// A linked GL program with its active uniforms, the renderer's built-in uniform slots and
// per-uniform defaults read from "// default ..." comments in the source.
// Depends on GlFunctions; ShaderLibrary makes these from content files.
#pragma once

#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

// Uniforms the renderer fills itself; a shader declares the ones it wants.
enum class Builtin : int {
  Model,           // u_Model (mat4)
  NormalMatrix,    // u_NormalMatrix (mat3)
  ViewProj,        // u_ViewProj (mat4)
  InvViewProj,     // u_InvViewProj (mat4)
  CameraPos,       // u_CameraPos (vec3)
  LightDir,        // u_LightDir (vec3, towards the light)
  LightColor,      // u_LightColor (vec3, times intensity)
  Ambient,         // u_Ambient (vec3)
  PerPixel,        // u_PerPixel (bool)
  ShadowStrength,  // u_ShadowStrength (float, 0 = no shadow lookups)
  ShadowMatrix,    // u_ShadowMatrix (mat4, world to shadow-map uv + depth)
  ShadowMap,       // u_ShadowMap (sampler2DShadow)
  ShadowTexel,     // u_ShadowTexel (vec2: 1 / map size, world size of a texel)
  FogColor,        // u_FogColor (vec3)
  FogRange,        // u_FogRange (vec2: start, 1 / (end - start) or 0 for no fog)
  SkyZenith,       // u_SkyZenith (vec3)
  SkyHorizon,      // u_SkyHorizon (vec3)
  Texture,         // u_Texture (sampler2D): the canvas atlas
  ViewSize,        // u_ViewSize (vec2, pixels)
  Count
};

class Shader {
 public:
  struct Uniform {
    std::string name;
    int location = -1;
    unsigned type = 0;  // GL type enum
    glm::vec4 fallback{0.0f};  // used when a material does not set it
  };

  // Labels (normally the file paths) name the stage in compile errors.
  static std::shared_ptr<Shader> compile(std::string name, std::string_view vertexSource,
                                         std::string_view fragmentSource,
                                         const std::string& vertexLabel,
                                         const std::string& fragmentLabel, std::string& error);
  // Compiled when first needed (ready()), so that start-up does not wait for programs the
  // first frames do not draw with. Until ready() the shader has no uniforms and no program.
  static std::shared_ptr<Shader> deferred(std::string name, std::string vertexSource,
                                          std::string fragmentSource, std::string vertexLabel,
                                          std::string fragmentLabel);
  // Compiles a deferred shader on the first call; false (with compileError()) when it failed.
  bool ready() const;
  // Lets the driver drop what it keeps for compiling (its built-in functions, megabytes here)
  // once a frame's programs are built, and gives the freed memory back to the system; a later
  // compile makes it again. True when anything was compiled since the last release.
  static bool releaseCompiler();
  const std::string& compileError() const { return pending_ ? pending_->error : noError_; }
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  unsigned program() const { return program_; }
  void use() const;

  int location(Builtin b) const { return builtins_[static_cast<int>(b)]; }
  const Uniform* uniform(std::string_view name) const;
  // Non-sampler uniforms whose names start with '_': what materials set.
  const std::vector<Uniform>& materialUniforms() const { return materialUniforms_; }

 private:
  Shader() { builtins_.fill(-1); }
  bool build(std::string_view vertexSource, std::string_view fragmentSource,
             const std::string& vertexLabel, const std::string& fragmentLabel, std::string& error);

  struct Pending {
    std::string vertexSource, fragmentSource, vertexLabel, fragmentLabel, error;
    bool tried = false;
  };

  std::string name_;
  unsigned program_ = 0;
  std::array<int, static_cast<int>(Builtin::Count)> builtins_{};
  std::vector<Uniform> uniforms_;  // sorted by name
  std::vector<Uniform> materialUniforms_;
  std::unique_ptr<Pending> pending_;  // sources of a deferred shader, kept for its error
  static inline const std::string noError_;
  static inline bool compiledSinceRelease_ = false;
};

}  // namespace engine::gfx
