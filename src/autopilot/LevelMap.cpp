// Obstacles from the scene's colliders, and the grid that finds a footprint's neighbours.
// Depends on the engine's objects, dynamics colliders and the mesh library (mesh colliders).
#include "autopilot/LevelMap.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/dynamics/Collider.hpp"
#include "engine/dynamics/WorldScale.hpp"
#include "engine/graphics/Graphics.hpp"

namespace autopilot {
namespace {

// Solid bodies stop the car where they reach between the bottom of its body and its roof.
constexpr float blockLow = 0.2f;
constexpr float blockHigh = 1.5f;

// Starts with the object itself, so a collider on the car's root counts as the car's own. The
// climb stops before a null parent is compared, so a null `car` matches nothing and every object
// stays in the map.
bool insideOf(const engine::GameObject& o, const engine::GameObject* car) {
  for (const engine::GameObject* up = &o; up; up = up->parent()) {
    if (up == car) return true;
  }
  return false;
}

// The tag may sit on any ancestor, so an untagged collider below a "hurdle" object still gets the
// full margin in `blocked`.
bool costsLife(const engine::GameObject& o) {
  for (const engine::GameObject* up = &o; up; up = up->parent()) {
    if (up->tag() == "hurdle" || up->tag() == "GO") return true;
  }
  return false;
}

// The collider's box in the world (the enclosing box for spheres, capsules and meshes), or false
// when it does not stop a car: a trigger other than out of bounds, or out of a car's height.
bool footprint(const engine::Collider& c, Rect& out) {
  const engine::GameObject& o = c.gameObject();
  if (c.isTrigger && o.tag() != "GO") return false;
  const glm::vec3 scale = engine::worldScale(o);
  // The offset is scaled along the object's own axes here and turned into the world further down,
  // so the scale must come before the rotation.
  glm::vec3 half(0.5f), offset = c.center * scale;
  if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c)) {
    std::string error;
    const auto* data = engine::Graphics::current() ? engine::Graphics::current()->meshes().data(mesh->mesh, error) : nullptr;
    // Without graphics or mesh data there are no bounds to measure, so the collider is left out of
    // the map.
    if (!data) return false;
    const auto b = data->bounds();
    offset += b.centre() * scale;
    half = b.size() * scale * 0.5f;
  } else {
    const auto desc = c.shape(scale);
    switch (desc.kind) {
      case engine::physics::ShapeKind::Sphere: half = glm::vec3(desc.radius); break;
      case engine::physics::ShapeKind::Capsule: half = glm::vec3(desc.radius, desc.height * 0.5f, desc.radius); break;
      default: half = desc.halfExtents; break;
    }
  }
  const glm::quat q = o.rotation();
  const glm::vec3 centre = o.position() + q * offset;
  const glm::mat3 r = glm::mat3_cast(q);
  // Half the height of the turned box: each half extent times the vertical part of its axis. An
  // upright box 2 m high gives 1; centred at y = 1 it spans 0 to 2 and blocks, while a kerb whose
  // top is at 0.15 is dropped below.
  const float up = std::abs(r[0].y) * half.x + std::abs(r[1].y) * half.y + std::abs(r[2].y) * half.z;
  if (!c.isTrigger && (centre.y + up < blockLow || centre.y - up > blockHigh)) return false;
  // Seen from above: the object's own z axis is the rectangle's length.
  glm::vec2 along(r[2].x, r[2].z);
  glm::vec2 across(r[0].x, r[0].z);
  // An object whose z axis points straight up has no direction seen from above, and normalising a
  // zero vector would give NaN.
  if (glm::length(along) < 1e-3f) along = glm::vec2(0.0f, 1.0f);
  out.centre = {centre.x, centre.z};
  out.along = glm::normalize(along);
  // An upright box has no sideways part in its y axis and keeps its plain half sizes. A tilted one
  // adds its height's sideways reach to both length and width, whichever way it leans.
  out.halfLength = half.z * glm::length(glm::vec2(r[2].x, r[2].z)) + half.y * glm::length(glm::vec2(r[1].x, r[1].z));
  out.halfWidth = half.x * glm::length(across) + half.y * glm::length(glm::vec2(r[1].x, r[1].z));
  return true;
}

}  // namespace

LevelMap::LevelMap(std::vector<Obstacle> obstacles) : obstacles_(std::move(obstacles)) {
  // Leaves `cells_` empty, which `blocked` takes to mean that nothing is in the way.
  if (obstacles_.empty()) return;
  low_ = glm::vec2(std::numeric_limits<float>::max());
  high_ = -low_;
  for (const auto& o : obstacles_) {
    low_ = glm::min(low_, o.rect.low());
    high_ = glm::max(high_, o.rect.high());
  }
  // The extra cell holds an edge that falls exactly on a cell boundary: a span of 8 m gives 2 + 1
  // = 3 columns, and its far edge lands in column 2.
  width_ = static_cast<int>(std::ceil((high_.x - low_.x) / cell)) + 1;
  depth_ = static_cast<int>(std::ceil((high_.y - low_.y) / cell)) + 1;
  cells_.assign(static_cast<std::size_t>(width_ * depth_), {});
  clearance_ = ClearanceField(low_, high_);
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    // An obstacle is listed in every cell its bounding box touches, so a long wall appears many
    // times, as an index into `obstacles_`.
    const glm::vec2 lo = (obstacles_[i].rect.low() - low_) / cell, hi = (obstacles_[i].rect.high() - low_) / cell;
    for (int z = std::max(0, static_cast<int>(lo.y)); z <= std::min(depth_ - 1, static_cast<int>(hi.y)); ++z) {
      for (int x = std::max(0, static_cast<int>(lo.x)); x <= std::min(width_ - 1, static_cast<int>(hi.x)); ++x) {
        cells_[static_cast<std::size_t>(z * width_ + x)].push_back(static_cast<int>(i));
      }
    }
    clearance_.add(obstacles_[i].rect, obstacles_[i].costsLife);
  }
}

LevelMap LevelMap::fromScene(engine::Runtime& runtime, const engine::GameObject* car) {
  std::vector<Obstacle> found;
  runtime.visitActive([&](engine::GameObject& o) {
    if (insideOf(o, car)) return;
    for (const auto& comp : o.components()) {
      const auto* c = dynamic_cast<const engine::Collider*>(comp.get());
      Rect r;
      // Each collider makes its own obstacle, so an object with two of them appears twice under
      // the same path.
      if (!c || !c->enabled() || !footprint(*c, r)) continue;
      found.push_back({r, o.path(), costsLife(o)});
    }
  });
  return LevelMap(std::move(found));
}

bool LevelMap::blocked(const Rect& r, float margin, const Obstacle** hit) const {
  if (cells_.empty()) return false;
  // The clearance field gives only a verdict, not an obstacle, so callers that want `hit` go
  // straight to the grid. `Unsure` falls through to it as well.
  if (!hit) {
    const ClearanceField::Verdict v = clearance_.judge(r, margin);
    if (v != ClearanceField::Verdict::Unsure) return v == ClearanceField::Verdict::Blocked;
  }
  const float grow = margin + 0.5f;
  const glm::vec2 lo = (r.low() - grow - low_) / cell, hi = (r.high() + grow - low_) / cell;
  // Rounded down rather than towards zero: a footprint wholly left of the grid with hi.x = -0.3
  // gets x1 = -1, below x0 = 0, and the loop does not run.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), x1 = std::min(width_ - 1, static_cast<int>(std::floor(hi.x)));
  const int z0 = std::max(0, static_cast<int>(std::floor(lo.y))), z1 = std::min(depth_ - 1, static_cast<int>(std::floor(hi.y)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      for (int i : cells_[static_cast<std::size_t>(z * width_ + x)]) {
        const Obstacle& o = obstacles_[static_cast<std::size_t>(i)];
        // Walls need only half the margin: with 0.3 asked, a hurdle blocks within 0.3 and a wall
        // within 0.15. The first match in grid order wins, not the nearest, and `hit` is left
        // untouched when there is none.
        if (o.rect.overlaps(r, o.costsLife ? margin : margin * 0.5f)) {
          if (hit) *hit = &o;
          return true;
        }
      }
    }
  }
  return false;
}

// Goes through all obstacles without the grid. Ties keep the earlier one, and an empty map gives
// null. The pointer refers into `obstacles_`, so it must not outlive the map.
const Obstacle* LevelMap::nearest(const glm::vec2& p) const {
  const Obstacle* best = nullptr;
  float d = std::numeric_limits<float>::max();
  for (const auto& o : obstacles_) {
    const float e = o.rect.distance(p);
    if (e < d) {
      d = e;
      best = &o;
    }
  }
  return best;
}

}  // namespace autopilot
