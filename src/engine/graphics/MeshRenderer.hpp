// Draws a mesh with a material at its object's place. The shared material is an asset; the
// per-renderer copy is made on first use of material() and belongs to this renderer alone.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

namespace engine {

class TypeRegistry;

class MeshRenderer : public Component {
 public:
  std::string mesh = "cube";
  std::string materialName = "Default";
  bool castShadows = true;
  // Drawn only while shadows are on: a soft blob standing in for a moving object's shadow.
  bool onlyWithShadows = false;

  void awake() override;
  const std::shared_ptr<gfx::Material>& sharedMaterial() const { return shared_; }
  void setSharedMaterial(std::shared_ptr<gfx::Material> material);
  gfx::Material& material() { return *instance(); }  // the renderer's own copy
  const std::shared_ptr<gfx::Material>& instance();
  const gfx::Material& drawnMaterial() const { return own_ ? *own_ : *shared_; }

  static void describe(TypeRegistry& types);

 private:
  std::shared_ptr<gfx::Material> shared_;
  std::shared_ptr<gfx::Material> own_;
  std::optional<glm::vec4> color_, emission_;
};

}  // namespace engine
