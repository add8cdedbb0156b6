// Fits the directional light's orthographic shadow camera around the shadow casters, or
// around a focus sphere. Pure maths on glm, so it is tested without a GPU.
#pragma once

#include "engine/render/MeshData.hpp"

#include <glm/mat4x4.hpp>

namespace engine::gfx {

struct ShadowCamera {
  glm::mat4 viewProj{1.0f};
  glm::mat4 uvMatrix{1.0f};  // world to shadow-map uv (xy) and depth (z), all 0..1
  float texelWorld = 0.0f;   // world size of one shadow-map texel
};

// A box in the light's space: x, y across the light, z along it (larger is nearer the light).
struct LightBox {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

class ShadowFit {
 public:
  explicit ShadowFit(const glm::vec3& lightTravel);  // the direction the light travels

  LightBox lightBox(const Bounds& localBounds, const glm::mat4& model) const;
  void addCaster(const Bounds& localBounds, const glm::mat4& model) { addCaster(lightBox(localBounds, model)); }
  void addCaster(const LightBox& box);
  bool empty() const { return empty_; }

  // Limits the map to what a camera sees up to `distance` along its view (`clipFromWorld` its
  // view-projection): casters whose box misses it across the light cannot shade the picture.
  // The covered square grows and moves in steps and is snapped to whole texels, so that it
  // keeps still while the camera moves a few metres and shadow edges do not crawl.
  void limitToView(const glm::mat4& clipFromWorld, float distance);
  // False for a caster whose shadow cannot reach the limited view.
  bool reachesView(const LightBox& box) const;

  // focusRadius > 0: the map covers that sphere (snapped to whole texels so that it does not
  // shimmer as the focus moves); otherwise it covers the casters. Casters between the light and
  // the covered area are always kept in depth range.
  ShadowCamera finish(int mapSize, const glm::vec3& focus, float focusRadius) const;

 private:
  ShadowCamera camera(const glm::vec3& lo, const glm::vec3& hi, float mapSize) const;

  glm::mat4 view_{1.0f};
  bool limited_ = false;
  glm::vec2 viewMin_{0.0f}, viewMax_{0.0f};  // across the light
  glm::vec3 min_{0.0f};
  glm::vec3 max_{0.0f};
  bool empty_ = true;
};

}  // namespace engine::gfx
