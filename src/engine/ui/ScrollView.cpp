#include "engine/ui/ScrollView.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float ScrollView::scrollRange() const {
  auto* own = gameObject().getComponent<RectTransform>();
  RectTransform* inner = content.get();
  if (!own || !inner) return 0.0f;
  return std::max(0.0f, inner->rect().w - own->rect().w);
}

void ScrollView::setHorizontalNormalizedPosition(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == position_) return;
  position_ = value;
  placeContent();
  for (const auto& binding : std::vector(onValueChanged)) binding.invoke();
}

void ScrollView::placeContent() {
  auto* own = gameObject().getComponent<RectTransform>();
  RectTransform* inner = content.get();
  if (!own || !inner) return;
  const float left = own->rect().x - position_ * scrollRange();
  inner->setScreenPosition({left + inner->rect().w * inner->pivot.x, inner->screenPosition().y});
}

void ScrollView::pointerDrag(const PointerEvent& e) {
  const float range = scrollRange();
  if (range <= 0.0f) return;
  setHorizontalNormalizedPosition(grabbed_ - (e.position.x - e.pressPosition.x) / range);
}

void ScrollView::describe(TypeRegistry& types) {
  types.add<ScrollView>("ScrollView")
      .field("content", &ScrollView::content)
      .field("onValueChanged", &ScrollView::onValueChanged)
      .custom("horizontalNormalizedPosition", [](ScrollView& s, const nlohmann::json& v, LoadContext& ctx) {
        s.position_ = std::clamp(readFloat(v, ctx), 0.0f, 1.0f);
      });
}

}  // namespace engine
