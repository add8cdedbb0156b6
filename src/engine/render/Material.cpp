// Material parameters and their upload to the shader's uniforms.
// Depends on Shader and GlFunctions.
#include "engine/render/Material.hpp"

#include "engine/render/GlFunctions.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gfx {

using namespace gl;

// Keeps shader parameters as a flat list of names, each with a float flag and a vec4, and writes
// them to uniforms at draw time. Setters go through slot, which appends a missing name, so a name
// has one entry; getters and apply go through find, which gives null for an absent one. apply
// walks the shader's uniforms rather than this list, so a parameter the shader lacks is ignored.
const Material::Param* Material::find(std::string_view name) const {
  for (const Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

Material::Param& Material::slot(std::string_view name) {
  for (Param& p : params_) {
    if (p.name == name) return p;
  }
  return params_.emplace_back(Param{std::string(name), false, glm::vec4(0.0f)});
}

void Material::setFloat(std::string_view name, float value) {
  Param& p = slot(name);
  p.isFloat = true;
  // All four components get the number, so 0.5 sent to a vec3 uniform arrives as (0.5, 0.5, 0.5).
  p.value = glm::vec4(value);
}

void Material::setVector(std::string_view name, const glm::vec4& value) {
  Param& p = slot(name);
  p.isFloat = false;
  p.value = value;
}

std::optional<float> Material::getFloat(std::string_view name) const {
  const Param* p = find(name);
  if (!p || !p->isFloat) return std::nullopt;
  return p->value.x;
}

std::optional<glm::vec4> Material::getVector(std::string_view name) const {
  const Param* p = find(name);
  if (!p || p->isFloat) return std::nullopt;
  return p->value;
}

void Material::apply(const Shader& drawnWith) const {
  for (const Shader::Uniform& u : drawnWith.materialUniforms()) {
    const Param* p = find(u.name);
    const glm::vec4 v = p ? p->value : u.fallback;
    // The uniform's type picks the upload; isFloat matters only to the getters.
    switch (u.type) {
      case GL_FLOAT: glUniform1f(u.location, v.x); break;
      case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, glm::value_ptr(v)); break;
      case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, glm::value_ptr(v)); break;
      case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(v)); break;
      case GL_INT:
      case GL_BOOL:
        // Casting a non-finite or too large float to int is undefined, hence the test and clamp.
        // The cast truncates: 2.9 uploads 2.
        glUniform1i(u.location, std::isfinite(v.x) ? static_cast<int>(std::clamp(v.x, -1e6f, 1e6f)) : 0);
        break;
      default: break;  // matrices and the like are not material parameters
    }
  }
}

}  // namespace engine::gfx
