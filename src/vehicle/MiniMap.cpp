// The minimap overlay. Depends on engine::Graphics overlays and the 2D canvas.
#include "vehicle/MiniMap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vehicle {

namespace {

// The tags tested here go with the list in markedTags. A tag added there without a case here still
// gets a dot, but in the finish's white.
glm::vec4 colourOf(const std::string& tag) {
  if (tag == "P1") return {0.98f, 0.82f, 0.16f, 1.0f};
  if (tag == "hurdle") return {0.94f, 0.26f, 0.2f, 1.0f};
  if (tag == "life") return {0.25f, 0.85f, 0.95f, 1.0f};
  if (tag == "CashPick") return {0.4f, 0.9f, 0.35f, 1.0f};
  return {1.0f, 1.0f, 1.0f, 1.0f};  // finish
}

}  // namespace

const std::vector<std::string>& MiniMap::markedTags() {
  static const std::vector<std::string> tags{"P1", "hurdle", "life", "CashPick", "finish"};
  return tags;
}

void MiniMap::Track(engine::GameObject& object) { tracked_ = engine::Ref<engine::GameObject>::to(&object); }

void MiniMap::onEnable() {
  engine::Graphics* graphics = engine::Graphics::current();
  // An overlay_ of 0 means none is registered; the check keeps a second enable from adding the map
  // twice.
  if (!graphics || overlay_) return;
  auto self = std::static_pointer_cast<MiniMap>(shared_from_this());
  // The callback holds only a weak pointer, so the registered overlay does not keep the component
  // alive; once the map is gone the lock fails and nothing is drawn.
  std::weak_ptr<MiniMap> weak = self;
  overlay_ = graphics->addOverlay([weak](engine::gfx::Canvas& canvas, float scale) {
    if (auto map = weak.lock(); map && !map->removed()) map->draw(canvas, scale);
  });
}

void MiniMap::onDisable() {
  if (engine::Graphics* graphics = engine::Graphics::current(); graphics && overlay_) graphics->removeOverlay(overlay_);
  // Cleared even when there is no Graphics, so that the next onEnable registers again.
  overlay_ = 0;
}

std::vector<MiniMap::Mark> MiniMap::marks() const {
  std::vector<Mark> found;
  engine::GameObject* centre = tracked_.get();
  if (!centre) return found;
  const glm::vec3 c = centre->position();
  glm::vec3 f = centre->forward();
  f.y = 0.0f;
  // Flattening keeps distances true when the car is on a slope. A car pointing straight up or down
  // leaves almost no horizontal part, and normalizing that would divide by about zero, so +z
  // stands in.
  f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::cross(f, glm::vec3(0, 1, 0));  // the screen's right when looking along f
  const auto& tags = markedTags();
  runtime().visitActive([&](engine::GameObject& o) {
    if (std::find(tags.begin(), tags.end(), o.tag()) == tags.end()) return;
    const glm::vec3 rel = o.position() - c;
    // With range 40, an object 20 m ahead and 10 m to the right lands at (0.25, -0.5); the minus
    // turns ahead into up, since canvas y grows downwards. Height drops out because both axes are
    // horizontal.
    const glm::vec2 at(glm::dot(rel, right) / range, -glm::dot(rel, f) / range);
    // The limit is a square, not a circle: something 39 m ahead and 39 m to the right still shows.
    if (std::fabs(at.x) <= 1.0f && std::fabs(at.y) <= 1.0f) found.push_back({o.tag(), at});
  });
  return found;
}

engine::gfx::Rect MiniMap::area(glm::vec2 canvasSize) const {
  if (frame) {
    if (auto* placed = frame->getComponent<engine::RectTransform>()) return placed->rect();
  }
  return {canvasSize.x - margin.x - size, margin.y, size, size};
}

void MiniMap::draw(engine::gfx::Canvas& canvas, float scale) const {
  if (!tracked_ || scale <= 0.0f) return;
  // Layout is done in reference units and multiplied back to pixels on the next line; the check on
  // scale above keeps this division valid.
  const engine::gfx::Rect r = area(canvas.size() / scale);
  const engine::gfx::Rect px{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
  engine::gfx::DropShadow shadow;
  shadow.offset *= scale;
  shadow.blur *= scale;
  canvas.drawRoundedRect(px, 26.0f * scale, background, &shadow);
  canvas.pushClip(px);
  const glm::vec2 middle(px.x + px.w * 0.5f, px.y + px.h * 0.5f);
  for (const Mark& m : marks()) {
    // Half the width serves both axes, so a metre has the same length across and up even in a
    // frame that is not square.
    const glm::vec2 p = middle + m.at * (px.w * 0.5f);
    const float radius = (m.tag == "P1" || m.tag == "finish" ? 6.0f : 4.5f) * scale;
    canvas.drawCircle(p, radius, colourOf(m.tag));
  }
  canvas.popClip();
  // The car: an arrow pointing up, built from rows that widen towards its tail.
  const float row = 2.5f * scale;
  // Row widths run from 3 to 18 units, from 8 above the middle to 7 below it; the extra half pixel
  // of height overlaps the rows so no gaps show between them.
  for (int i = 0; i < 6; ++i) {
    const float w = (3.0f + 3.0f * static_cast<float>(i)) * scale;
    canvas.drawRoundedRect({middle.x - w * 0.5f, middle.y - 8.0f * scale + row * static_cast<float>(i), w, row + 0.5f},
                           0.0f, arrowColor);
  }
  canvas.drawRoundedRectOutline(px, 26.0f * scale, 2.0f * scale, {1.0f, 1.0f, 1.0f, 0.35f});
}

void MiniMap::describe(engine::TypeRegistry& types) {
  types.add<MiniMap>("MiniMap")
      .field("range", &MiniMap::range)
      .field("size", &MiniMap::size)
      .field("margin", &MiniMap::margin)
      .field("background", &MiniMap::background)
      .field("frame", &MiniMap::frame)
      .field("arrowColor", &MiniMap::arrowColor);
}

}  // namespace vehicle
