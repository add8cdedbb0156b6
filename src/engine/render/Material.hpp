// A shader plus named parameters (floats and colours/vectors), shared or copied per renderer.
// Depends on Shader. Names follow the shaders: "_Color" main colour, "_EmissionColor", any other.
#pragma once

#include "engine/render/Shader.hpp"

#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader = nullptr) : shader_(std::move(shader)) {}

  // An independent copy: changing it leaves the shared original alone.
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  // Any name may be set; a draw uploads only those the shader declares.
  void setFloat(std::string_view name, float value);
  void setVector(std::string_view name, const glm::vec4& value);
  void setColor(std::string_view name, const glm::vec4& color) { setVector(name, color); }
  std::optional<float> getFloat(std::string_view name) const;
  std::optional<glm::vec4> getVector(std::string_view name) const;
  std::optional<glm::vec4> getColor(std::string_view name) const { return getVector(name); }
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // Uploads every material uniform of the bound shader: this material's value, or the shader's
  // default for names it does not set (so one material's colour never leaks into the next draw).
  // Sets the parameters of `drawnWith` (the shader in use: a material without its own shader
  // draws with the renderer's standard one); unset parameters take the shader's defaults.
  void apply(const Shader& drawnWith) const;

 private:
  struct Param {
    std::string name;
    bool isFloat = false;
    glm::vec4 value{0.0f};
  };
  const Param* find(std::string_view name) const;
  Param& slot(std::string_view name);

  std::shared_ptr<Shader> shader_;
  std::vector<Param> params_;
};

}  // namespace engine::gfx
