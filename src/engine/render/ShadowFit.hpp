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

class ShadowFit {
 public:
  explicit ShadowFit(const glm::vec3& lightTravel);  // the direction the light travels

  void addCaster(const Bounds& localBounds, const glm::mat4& model);
  bool empty() const { return empty_; }

  // focusRadius > 0: the map covers that sphere (snapped to whole texels so that it does not
  // shimmer as the focus moves); otherwise it covers the casters. Casters between the light and
  // the covered area are always kept in depth range.
  ShadowCamera finish(int mapSize, const glm::vec3& focus, float focusRadius) const;

 private:
  glm::mat4 view_{1.0f};
  glm::vec3 min_{0.0f};
  glm::vec3 max_{0.0f};
  bool empty_ = true;
};

}  // namespace engine::gfx
