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

LightBox ShadowFit::lightBox(const Bounds& b, const glm::mat4& model) const {
  const glm::mat4 toLight = view_ * model;
  LightBox box;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                           (i & 4) ? b.max.z : b.min.z);
    const glm::vec3 p = glm::vec3(toLight * glm::vec4(corner, 1.0f));
    box.min = i == 0 ? p : glm::min(box.min, p);
    box.max = i == 0 ? p : glm::max(box.max, p);
  }
  return box;
}

void ShadowFit::addCaster(const LightBox& box) {
  if (empty_) {
    min_ = box.min;
    max_ = box.max;
    empty_ = false;
  }
  min_ = glm::min(min_, box.min);
  max_ = glm::max(max_, box.max);
}

void ShadowFit::limitToView(const glm::mat4& clipFromWorld, float distance) {
  const glm::mat4 worldFromClip = glm::inverse(clipFromWorld);
  auto unproject = [&](float x, float y, float z) {
    const glm::vec4 p = worldFromClip * glm::vec4(x, y, z, 1.0f);
    return glm::vec3(p) / p.w;
  };
  const glm::vec3 eye = unproject(0.0f, 0.0f, -1.0f);
  const glm::vec3 ahead = glm::normalize(unproject(0.0f, 0.0f, 1.0f) - eye);
  bool first = true;
  for (int corner = 0; corner < 4; ++corner) {
    const float x = corner & 1 ? 1.0f : -1.0f, y = corner & 2 ? 1.0f : -1.0f;
    const glm::vec3 near = unproject(x, y, -1.0f), far = unproject(x, y, 1.0f);
    // Along the corner's ray, depth grows linearly: stop where it reaches `distance`.
    const float nearDepth = glm::dot(near - eye, ahead), farDepth = glm::dot(far - eye, ahead);
    const float t = farDepth > nearDepth ? glm::clamp((distance - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f) : 1.0f;
    for (const glm::vec3& p : {near, near + (far - near) * t}) {
      const glm::vec2 q = glm::vec2(view_ * glm::vec4(p, 1.0f));
      viewMin_ = first ? q : glm::min(viewMin_, q);
      viewMax_ = first ? q : glm::max(viewMax_, q);
      first = false;
    }
  }
  limited_ = true;
}

bool ShadowFit::reachesView(const LightBox& box) const {
  if (!limited_) return true;
  return box.max.x >= viewMin_.x && box.min.x <= viewMax_.x && box.max.y >= viewMin_.y && box.min.y <= viewMax_.y;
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
  } else if (limited_) {
    const glm::vec2 from = glm::max(glm::vec2(lo), viewMin_), to = glm::min(glm::vec2(hi), viewMax_);
    // The map keeps still while the camera and the casters move a little, so that what stands
    // still need not be drawn into it again: its side grows in steps of 8 m, its centre and depth
    // range keep to a grid of an eighth of that, and the square is an eighth larger to leave the
    // centre that room. Whole texels keep the shadow edges from crawling.
    constexpr float step = 8.0f;
    const float needed = std::max(step, std::ceil(std::max(to.x - from.x, to.y - from.y) / step) * step);
    const float cell = needed / 8.0f;
    const float side = needed + cell;
    const float texel = side / size;
    const glm::vec2 centre = glm::round(glm::round((from + to) * 0.5f / cell) * cell / texel) * texel;
    const float half = side * 0.5f;
    const float near = std::ceil((hi.z + 0.01f) / cell) * cell, far = std::floor((lo.z - 0.01f) / cell) * cell;
    return camera(glm::vec3(centre - half, far), glm::vec3(centre + half, near), size);
  }
  // A flat or empty set still needs a volume to divide by.
  const glm::vec3 pad = glm::max((hi - lo) * 0.01f, glm::vec3(0.01f));
  return camera(lo - pad, hi + pad, size);
}

ShadowCamera ShadowFit::camera(const glm::vec3& lo, const glm::vec3& hi, float size) const {
  // The light looks down -z: the nearest caster has the largest z.
  const glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z);
  ShadowCamera out;
  out.viewProj = projection * view_;
  const glm::mat4 toUnit = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  out.uvMatrix = toUnit * out.viewProj;
  out.texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / size;
  return out;
}

}  // namespace engine::gfx
