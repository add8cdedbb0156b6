// A horizontal scroll view: its content (a wider child) slides under a clipping viewport.
// The normalised position runs from 0 (left end) to 1 (right end). With pages, a finger that lets
// go leaves the view easing to a page: the next one when the swipe went far enough, else the nearest.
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
  int pageCount = 0;  // 2 or more: the view snaps to that many evenly spaced pages

  float horizontalNormalizedPosition() const { return position_; }
  void setHorizontalNormalizedPosition(float value);
  // Places the content for the current position; the UI calls it after laying out.
  void placeContent();

  void pointerDown(const PointerEvent&) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool) override { snap(e.position.x - e.pressPosition.x); }
  void pointerCancel() override { snap(0.0f); }
  void update() override;
  bool easing() const { return easing_; }

  static void describe(TypeRegistry& types);

 private:
  float scrollRange() const;
  void snap(float swipe);
  float position_ = 0.0f;
  float grabbed_ = 0.0f;
  float target_ = 0.0f;
  bool easing_ = false;
};

}  // namespace engine
