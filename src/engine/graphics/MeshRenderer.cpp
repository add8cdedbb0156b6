/*
 * Gives a renderer its material: awake() looks up the shared asset by name, and the first call to
 * material() or instance() clones it into own_, which is drawn from then on.
 */
#include "engine/graphics/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/graphics/Graphics.hpp"

namespace engine {

void MeshRenderer::awake() {
  if (Graphics* g = Graphics::current()) shared_ = g->materials().find(materialName);
  // drawnMaterial() dereferences shared_, so a blank material stands in when the lookup finds
  // nothing.
  if (!shared_) {
    if (Graphics::current()) log::error("mesh renderer on '" + gameObject().path() + "': no material '" + materialName + "'");
    shared_ = std::make_shared<gfx::Material>();
  }
  if (color_) material().setColor("_Color", *color_);
  if (emission_) material().setColor("_EmissionColor", *emission_);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<gfx::Material> material) {
  if (!material) return;
  shared_ = std::move(material);
  // Without this the old copy would still be drawn; colours set on it go too.
  own_.reset();
}

const std::shared_ptr<gfx::Material>& MeshRenderer::instance() {
  if (!own_) own_ = shared_ ? shared_->clone() : std::make_shared<gfx::Material>();
  return own_;
}

void MeshRenderer::describe(TypeRegistry& types) {
  // The two colours are only stored here, because shared_ is not looked up until awake() and an
  // earlier clone would start blank.
  types.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::materialName)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("onlyWithShadows", &MeshRenderer::onlyWithShadows)
      .custom("color", [](MeshRenderer& r, const glm::vec4& c, LoadContext&) { r.color_ = c; })
      .custom("emission", [](MeshRenderer& r, const glm::vec4& c, LoadContext&) { r.emission_ = c; });
}

}  // namespace engine
