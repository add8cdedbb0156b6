// Light-space bounds of shadow casters and the matrices built from them.
// Depends on glm.
#include "engine/render/ShadowFit.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine::gfx {

ShadowFit::ShadowFit(const glm::vec3& lightTravel) {
  const float len = glm::length(lightTravel);
  const glm::vec3 dir = len > 0.0f ? lightTravel / len : glm::vec3(0.0f, -1.0f, 0.0f);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  view_ = glm::lookAt(glm::vec3(0.0f), dir, up);
}

void ShadowFit::addCaster(const Bounds& b, const glm::mat4& model) {
  const glm::mat4 toLight = view_ * model;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                           (i & 4) ? b.max.z : b.min.z);
    const glm::vec3 p = glm::vec3(toLight * glm::vec4(corner, 1.0f));
    if (empty_) {
      min_ = max_ = p;
      empty_ = false;
    }
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
  }
}

ShadowCamera ShadowFit::finish(int mapSize, const glm::vec3& focus, float focusRadius) const {
  glm::vec3 lo = min_, hi = max_;
  const float size = static_cast<float>(mapSize > 0 ? mapSize : 1);
  if (focusRadius > 0.0f) {
    const glm::vec3 c = glm::vec3(view_ * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * focusRadius / size;
    const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
    lo = glm::vec3(snapped - focusRadius, c.z - focusRadius);
    hi = glm::vec3(snapped + focusRadius, std::max(c.z + focusRadius, empty_ ? c.z : max_.z));
  }
  // A flat or empty set still needs a volume to divide by.
  const glm::vec3 pad = glm::max((hi - lo) * 0.01f, glm::vec3(0.01f));
  lo -= pad;
  hi += pad;
  // The light looks down -z: the nearest caster has the largest z.
  const glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z);
  ShadowCamera camera;
  camera.viewProj = projection * view_;
  const glm::mat4 toUnit = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  camera.uvMatrix = toUnit * camera.viewProj;
  camera.texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / size;
  return camera;
}

}  // namespace engine::gfx
