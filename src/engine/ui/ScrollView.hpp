// A horizontal scroll view: its content (a wider child) slides under a clipping viewport.
// The normalised position runs from 0 (left end) to 1 (right end).
#pragma once
#include <vector>

#include "engine/core/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {

class RectTransform;
class TypeRegistry;

class ScrollView : public Component, public PointerTarget {
 public:
  Ref<RectTransform> content;
  std::vector<Binding> onValueChanged;

  float horizontalNormalizedPosition() const { return position_; }
  void setHorizontalNormalizedPosition(float value);
  // Places the content for the current position; the UI calls it after laying out.
  void placeContent();

  void pointerDown(const PointerEvent&) override { grabbed_ = position_; }
  void pointerDrag(const PointerEvent& e) override;

  static void describe(TypeRegistry& types);

 private:
  float scrollRange() const;
  float position_ = 0.0f;
  float grabbed_ = 0.0f;
};

}  // namespace engine
