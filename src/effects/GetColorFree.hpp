// Adds the music colour to a base colour and applies it to its own object's material copy,
// optionally as the emission too.
#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
namespace gfx {
class Material;
}
}  // namespace engine

class MusicAnalyzerFree;

class GetColorFree : public engine::Component {
 public:
  engine::Ref<MusicAnalyzerFree> analyzer;
  std::shared_ptr<engine::gfx::Material> material;
  glm::vec4 basicsColor{0.5f, 0.5f, 0.5f, 1.0f};
  bool isEmissive = false;
  bool useRed = true, useGreen = true, useBlue = true;

  void start() override;
  void update() override;
  void GetColorUpdate();
  void GetEmissiveColorUpdate();
  void GetNoEmissiveColorUpdate();
  const glm::vec4& appliedColor() const { return color; }

  static void describe(engine::TypeRegistry& types);

 private:
  glm::vec4 color{0.0f};
  glm::vec4 newColor{0.0f};
};
