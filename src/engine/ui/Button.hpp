// A pressable control: runs its click bindings when a finger lifts over it while it is
// interactable. Pressed it darkens and sinks; not interactable it is greyed.
#pragma once
#include <vector>

#include "engine/core/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {

class TypeRegistry;

class Button : public Component, public PointerTarget {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  // A tap while not interactable: a locked level says how it opens instead of doing nothing.
  std::vector<Binding> onRefused;
  // The screen's main action (PLAY, Next): where the keyboard's focus starts.
  bool mainAction = false;

  // A click that reached this control; ignored unless it is active and interactable.
  bool press();
  bool pressed() const { return pressedBy_ > 0; }

  bool acceptsPointer() const override { return interactable || !onRefused.empty(); }
  void pointerDown(const PointerEvent&) override { ++pressedBy_; }
  void pointerUp(const PointerEvent&, bool inside) override;
  void pointerCancel() override;
  void onDisable() override { pressedBy_ = 0; }

  static void describe(TypeRegistry& types);

 private:
  int pressedBy_ = 0;
};

}  // namespace engine
