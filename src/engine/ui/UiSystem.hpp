// The UI of the loaded scenes: layout against the 1280×720 reference scaled by the screen's
// short side, hit testing topmost first, fingers tracked by id, and drawing.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <glm/vec2.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/ui/PointerTarget.hpp"
#include "engine/ui/Sprites.hpp"

namespace engine {

namespace gfx {
class Canvas;
}
class Button;
class RectTransform;
struct UiPaint;

class UiSystem : public System {
 public:
  static constexpr float referenceWidth = 1280.0f;
  static constexpr float referenceHeight = 720.0f;

  explicit UiSystem(Runtime& runtime);
  SpriteLibrary& sprites() { return sprites_; }

  // Screen size in pixels. The UI lies in the game's area of it (render/ScreenArea.hpp: all of
  // a landscape screen, a 4:3 band of a portrait one), the reference space scaled by its short side.
  void setScreenSize(int width, int height);
  float scale() const { return scale_; }
  glm::vec2 canvasSize() const { return canvasSize_; }
  // Between screen pixels (origin top-left, bars included) and reference units.
  glm::vec2 toReference(glm::vec2 pixels) const { return (pixels - areaOrigin_) / scale_; }
  glm::vec2 toPixels(glm::vec2 reference) const { return reference * scale_ + areaOrigin_; }

  void layout();
  // Every frame, drawn or not: layout is what hit tests and moving HUD images read; the focus
  // goes to the screen's main action when the focused control can no longer be reached.
  void render() override {
    layout();
    refreshFocus();
  }
  // Positions in reference units. Returns whether the press reached a control.
  bool pointerDown(long long finger, glm::vec2 position);
  void pointerMove(long long finger, glm::vec2 position);
  void pointerUp(long long finger, glm::vec2 position);
  // Lets every held control go without a click (focus lost, app in the background).
  void cancelAll();

  // The topmost object under a point that takes pointers (nullptr if none or blocked).
  GameObject* hitTest(glm::vec2 position);
  // Whether any finger holds this object's control now.
  bool isHeld(const GameObject& object) const;
  // Empty when a tap on the middle of `button` would reach it now; otherwise what is in the way.
  std::string whyNotTappable(Button& button);

  // Keyboard: the focus starts on the topmost main action a tap could reach (Button::mainAction);
  // Tab and Shift+Tab move it among the buttons a tap could reach now (their middle is not
  // covered) in reading order, the arrow keys to the nearest one that way; Enter presses the
  // focused one; Escape and a phone's back key run the topmost BackAction. Returns whether the
  // key was used.
  bool keyPressed(SDL_Keycode key, bool shift);
  GameObject* focused() const;

  void paint(gfx::Canvas& canvas);
  // The roots of the UI trees, in draw order (lowest sort order first).
  std::vector<GameObject*> canvases() const;

  static UiSystem* current();  // the UI of this run, for components that ask for held fingers
  static void setCurrent(UiSystem* ui);

 private:
  struct Press {
    std::weak_ptr<Component> target;
    glm::vec2 pressPosition;
    glm::vec2 lastPosition;
    bool dragging = false;
  };
  std::vector<Button*> reachableButtons();
  std::string blockedBy(Button& button);  // whyNotTappable on the layout as it is
  void refreshFocus();
  bool moveFocus(glm::vec2 direction);
  void paintFocusRing(gfx::Canvas& canvas, const UiPaint& paint);
  bool runBackAction();
  void layoutTree(GameObject& object, const gfx::Rect& parent);
  PointerTarget* targetOf(const std::shared_ptr<Component>& c) const;
  std::shared_ptr<Component> findTarget(GameObject* hit) const;

  Runtime& runtime_;
  SpriteLibrary sprites_;
  float scale_ = 1.0f;
  glm::vec2 canvasSize_{referenceWidth, referenceHeight};
  glm::vec2 areaOrigin_{0.0f};
  std::map<long long, Press> presses_;
  std::weak_ptr<Component> focus_;
};

}  // namespace engine
