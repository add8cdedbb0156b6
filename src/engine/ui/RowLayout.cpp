/*
 * Adds up the widths of the shown children, then anchors each to the parent's centre at a running
 * offset, overwriting the anchors, pivot and position it had.
 */
#include "engine/ui/RowLayout.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void RowLayout::arrange(const gfx::Rect&) {
  std::vector<RectTransform*> shown;
  float width = 0.0f;
  for (const auto& child : gameObject().children()) {
    auto* rt = child->getComponent<RectTransform>();
    if (!rt || !child->activeSelf() || child->removed()) continue;
    width += rt->size.x + (shown.empty() ? 0.0f : spacing);
    shown.push_back(rt);
  }
  // Two children 40 wide with 8 between them make 88, so they start at -44 and 4.
  float x = -width * 0.5f;
  for (RectTransform* rt : shown) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.0f, 0.5f};
    rt->position = {x, 0.0f};
    x += rt->size.x + spacing;
  }
}

void RowLayout::describe(TypeRegistry& types) { types.add<RowLayout>("RowLayout").field("spacing", &RowLayout::spacing); }

}  // namespace engine
