/*
 * Scales the window to reference units, lays the canvases out, leads each finger's press, drag and
 * release to the control under it, moves a keyboard focus and paints. These walks take the
 * canvases in order and parents before children, so the last match is the one on top. Hit tests
 * read the rectangles of the last layout: pointerDown and whyNotTappable refresh them first, while
 * the focus methods and paint use them as they stand. Presses and the focus hold weak references,
 * so a control that has gone meanwhile is dropped.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenArea.hpp"
#include "engine/ui/BackAction.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RowLayout.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "engine/ui/UiPaint.hpp"

namespace engine {
namespace {

// Not owned, and null until setCurrent is called.
UiSystem* currentUi = nullptr;
constexpr float dragThreshold = 12.0f;  // reference units a finger moves before a press becomes a drag

bool inside(const gfx::Rect& r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h; }

// Draw order: canvases by order, each tree parent before children; visits with the clip in force.
template <class Visit>
void walk(GameObject& o, const gfx::Rect& clip, Visit&& visit) {
  if (!o.activeSelf() || o.removed()) return;
  gfx::Rect inner = clip;
  // The object itself is seen with the clip from above; a scroll view narrows it for its children
  // only.
  visit(o, clip);
  if (o.getComponent<ScrollView>()) {
    if (auto* rt = o.getComponent<RectTransform>()) inner = gfx::intersect(clip, rt->rect());
  }
  for (const auto& c : std::vector(o.children())) walk(*c, inner, visit);
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}

UiSystem* UiSystem::current() { return currentUi; }
void UiSystem::setCurrent(UiSystem* ui) { currentUi = ui; }

void UiSystem::setScreenSize(int width, int height) {
  const gfx::ScreenArea area = gfx::screenArea(width, height);
  const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
  // Landscape reference: the short side of the game's area maps onto the reference height.
  scale_ = std::min(w, h) / std::min(referenceWidth, referenceHeight);
  // With a reference of 1280 by 720, an area of 2400 by 1080 pixels gives a scale of 1.5 and a
  // canvas of 1600 by 720: the short side keeps its length and the long one varies.
  canvasSize_ = {w / scale_, h / scale_};
  areaOrigin_ = {static_cast<float>(area.x), static_cast<float>(area.y)};
}

std::vector<GameObject*> UiSystem::canvases() const {
  std::vector<GameObject*> found;
  for (const auto& root : runtime_.roots()) {
    if (root->activeSelf() && !root->removed() && root->getComponent<UiCanvas>()) found.push_back(root.get());
  }
  // The sort is stable, so canvases with the same sortOrder keep the order of the roots.
  std::stable_sort(found.begin(), found.end(), [](GameObject* a, GameObject* b) {
    return a->getComponent<UiCanvas>()->sortOrder < b->getComponent<UiCanvas>()->sortOrder;
  });
  return found;
}

void UiSystem::layoutTree(GameObject& object, const gfx::Rect& parent) {
  if (!object.activeSelf() || object.removed()) return;
  // An object without a RectTransform hands its parent's rectangle on to its children.
  gfx::Rect own = parent;
  if (auto* rt = object.getComponent<RectTransform>()) {
    own = rt->layout(parent);
    if (auto* row = object.getComponent<RowLayout>(); row && row->enabled()) row->arrange(own);
    if (GameObject* up = object.parent()) {
      if (auto* scroll = up->getComponent<ScrollView>(); scroll && scroll->content.get() == rt) {
        // The content is moved after its own layout, and its rectangle is read again so that its
        // children follow. Without that they would be laid out at the unscrolled place.
        scroll->placeContent();
        own = rt->rect();
      }
    }
  }
  for (const auto& child : std::vector(object.children())) layoutTree(*child, own);
}

void UiSystem::layout() {
  const gfx::Rect screen{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
  for (GameObject* canvas : canvases()) {
    // The canvas object gets no layout of its own; its children start from the whole screen.
    for (const auto& child : std::vector(canvas->children())) layoutTree(*child, screen);
  }
}

GameObject* UiSystem::hitTest(glm::vec2 p) {
  GameObject* top = nullptr;
  const gfx::Rect screen{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
  for (GameObject* canvas : canvases()) {
    walk(*canvas, screen, [&](GameObject& o, const gfx::Rect& clip) {
      auto* rt = o.getComponent<RectTransform>();
      if (!rt || !rt->contains(p) || !inside(clip, p)) return;
      for (const auto& c : o.components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        // An enabled control counts even when it does not accept the pointer now, and so does a
        // graphic that is a raycast target: both cover what lies beneath. Which control then gets
        // the press is left to findTarget.
        if (c->enabled() && (dynamic_cast<PointerTarget*>(c.get()) || (graphic && graphic->raycastTarget))) {
          top = &o;
          return;
        }
      }
    });
  }
  return top;
}

// The gate before a pressed control is called: null if it has gone, been removed or been switched
// off since the press began.
PointerTarget* UiSystem::targetOf(const std::shared_ptr<Component>& c) const {
  if (!c || c->removed() || !c->isActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerTarget*>(c.get());
}

std::shared_ptr<Component> UiSystem::findTarget(GameObject* hit) const {
  // Climbs from the object hit, so a tap on a button's label reaches the button. A control that
  // does not accept the pointer is passed over, and the press may go to a parent that does.
  for (GameObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* target = dynamic_cast<PointerTarget*>(c.get());
      if (target && c->enabled() && target->acceptsPointer()) return c;
    }
  }
  return nullptr;
}

bool UiSystem::pointerDown(long long finger, glm::vec2 position) {
  // A finger that goes down again without a release has its old press ended first, so that control
  // is not left held.
  if (presses_.count(finger)) pointerUp(finger, position);
  layout();
  auto target = findTarget(hitTest(position));
  PointerTarget* t = targetOf(target);
  if (!t) return false;
  // Recorded before the control is called, so a handler that asks isHeld already finds the press.
  presses_[finger] = {target, position, position, false};
  PointerEvent e{finger, position, position, {0.0f, 0.0f}};
  runtime_.guard(target.get(), "pointerDown", [&] { t->pointerDown(e); });
  return true;
}

void UiSystem::pointerMove(long long finger, glm::vec2 position) {
  auto it = presses_.find(finger);
  if (it == presses_.end()) return;
  Press& press = it->second;
  auto target = press.target.lock();
  PointerTarget* t = targetOf(target);
  // The control went away during the press: the record is dropped and the rest of the gesture is
  // ignored.
  if (!t) {
    presses_.erase(it);
    return;
  }
  PointerEvent e{finger, position, press.pressPosition, position - press.lastPosition};
  // The delta above needs the old position, so it is replaced only now.
  press.lastPosition = position;
  // Once a press is a drag it stays one, even if the finger comes back, so pointerUp will not
  // report it as lifted over the control.
  if (!press.dragging && glm::length(position - press.pressPosition) > dragThreshold) {
    press.dragging = true;
    // A drag that starts on a button inside a scroll view scrolls instead of pressing.
    if (!dynamic_cast<ScrollView*>(target.get())) {
      for (GameObject* o = target->gameObject().parent(); o; o = o->parent()) {
        if (auto* scroll = o->getComponent<ScrollView>(); scroll && scroll->isActiveAndEnabled()) {
          // The pressed control lets go first, then the nearest scroll view above it gets a press
          // at the original spot, so no distance is lost: pressed at x 100 and now at 115, the
          // view is pressed at 100 and then dragged to 115.
          runtime_.guard(target.get(), "pointerCancel", [&] { t->pointerCancel(); });
          press.target = scroll->weak_from_this();
          target = scroll->shared_from_this();
          t = scroll;
          PointerEvent start{finger, press.pressPosition, press.pressPosition, {0.0f, 0.0f}};
          runtime_.guard(scroll, "pointerDown", [&] { scroll->pointerDown(start); });
          break;
        }
      }
    }
  }
  runtime_.guard(target.get(), "pointerDrag", [&] { t->pointerDrag(e); });
}

void UiSystem::pointerUp(long long finger, glm::vec2 position) {
  auto it = presses_.find(finger);
  if (it == presses_.end()) return;
  // Copied and erased before the control is called, since its bindings may change presses_, for
  // instance through cancelAll.
  Press press = it->second;
  presses_.erase(it);
  auto target = press.target.lock();
  PointerTarget* t = targetOf(target);
  if (!t) return;
  auto* rt = target->gameObject().getComponent<RectTransform>();
  const bool over = rt && rt->contains(position) && !press.dragging;
  PointerEvent e{finger, position, press.pressPosition, position - press.lastPosition};
  runtime_.guard(target.get(), "pointerUp", [&] { t->pointerUp(e, over); });
}

void UiSystem::cancelAll() {
  // The map is emptied before the handlers run, so they find no press left in it.
  auto all = std::move(presses_);
  presses_.clear();
  for (auto& [finger, press] : all) {
    auto target = press.target.lock();
    if (PointerTarget* t = targetOf(target)) runtime_.guard(target.get(), "pointerCancel", [&] { t->pointerCancel(); });
  }
}

// Once a scroll view has taken a drag over, the view is the one held, not the control the press
// began on.
bool UiSystem::isHeld(const GameObject& object) const {
  for (const auto& [finger, press] : presses_) {
    auto target = press.target.lock();
    if (target && !target->removed() && &target->gameObject() == &object) return true;
  }
  return false;
}

std::string UiSystem::whyNotTappable(Button& button) {
  // blockedBy reads the kept rectangles and does no layout itself, so reachableButtons can ask it
  // about many buttons without laying out each time.
  layout();
  return blockedBy(button);
}

std::string UiSystem::blockedBy(Button& button) {
  const std::string path = "'" + button.gameObject().path() + "'";
  if (!button.isActiveAndEnabled()) return path + " is hidden";
  if (!button.interactable) return path + " is disabled";
  auto* rt = button.gameObject().getComponent<RectTransform>();
  if (!rt) return path + " is not on the screen (no RectTransform)";
  // screenPosition gives the pivot, so it is moved to the middle: at a width of 100, a pivot of 0
  // moves it by 50 and a pivot of 1 by -50.
  const glm::vec2 middle = rt->screenPosition() + (glm::vec2(0.5f) - rt->pivot) * glm::vec2(rt->rect().w, rt->rect().h);
  GameObject* hit = hitTest(middle);
  // Compares the control a tap would reach rather than the object hit, so the button's own label
  // on top of it does not count as a cover.
  if (findTarget(hit).get() == &button) return "";
  if (!hit) return path + " is off the screen or outside its clip";
  return path + " is covered by '" + hit->path() + "'";
}

std::vector<Button*> UiSystem::reachableButtons() {
  std::vector<Button*> found;
  const gfx::Rect screen{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
  for (GameObject* canvas : canvases()) {
    walk(*canvas, screen, [&](GameObject& o, const gfx::Rect&) {
      auto* button = o.getComponent<Button>();
      if (button && button->interactable && button->isActiveAndEnabled() && blockedBy(*button).empty()) {
        found.push_back(button);
      }
    });
  }
  // Reading order: rows from the top, then left to right.
  std::stable_sort(found.begin(), found.end(), [](Button* a, Button* b) {
    // blockedBy has turned away buttons without a RectTransform, so the pointer is not null here.
    const auto& ra = a->gameObject().getComponent<RectTransform>()->rect();
    const auto& rb = b->gameObject().getComponent<RectTransform>()->rect();
    if (std::abs(ra.y - rb.y) > 24.0f) return ra.y < rb.y;
    return ra.x < rb.x;
  });
  return found;
}

// Asks only whether the control is there and switched on; whether it is covered is left to
// refreshFocus.
GameObject* UiSystem::focused() const {
  auto c = focus_.lock();
  return c && !c->removed() && c->isActiveAndEnabled() ? &c->gameObject() : nullptr;
}

bool UiSystem::runBackAction() {
  BackAction* top = nullptr;
  const gfx::Rect screen{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
  for (GameObject* canvas : canvases()) {
    walk(*canvas, screen, [&](GameObject& o, const gfx::Rect&) {
      // No rectangle or clip is consulted, so an object without a RectTransform can carry the back
      // action too.
      if (auto* back = o.getComponent<BackAction>(); back && back->enabled()) top = back;
    });
  }
  if (!top) return false;
  runtime_.guard(top, "onBack", [&] { top->run(); });
  return true;
}

void UiSystem::refreshFocus() {
  if (auto current = focus_.lock()) {
    auto* button = dynamic_cast<Button*>(current.get());
    // The focus stays while its button can still be tapped, so the player's choice is not thrown
    // back to the main action.
    if (button && !button->removed() && button->isActiveAndEnabled() && button->interactable && blockedBy(*button).empty()) return;
  }
  focus_.reset();
  Button* main = nullptr;
  const gfx::Rect screen{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
  for (GameObject* canvas : canvases()) {
    walk(*canvas, screen, [&](GameObject& o, const gfx::Rect&) {
      auto* button = o.getComponent<Button>();
      if (button && button->mainAction && button->interactable && button->isActiveAndEnabled() && blockedBy(*button).empty()) {
        main = button;  // drawn later: on top
      }
    });
  }
  // With no main action in reach the focus stays empty. The arrows then do nothing, and Tab can
  // pick a button.
  if (main) focus_ = main->weak_from_this();
}

// The nearest reachable button whose middle lies that way from the focused one's, within 60
// degrees of it; straight lines win over diagonals.
bool UiSystem::moveFocus(glm::vec2 direction) {
  auto current = focus_.lock();
  if (!current) return false;
  auto middle = [](const Button& b) {
    const gfx::Rect& r = b.gameObject().getComponent<RectTransform>()->rect();
    return glm::vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  };
  const auto buttons = reachableButtons();
  auto from = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b == current.get(); });
  // A focused button that is out of reach now gives no starting point.
  if (from == buttons.end()) return false;
  const glm::vec2 here = middle(**from);
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (Button* b : buttons) {
    if (b == *from) continue;
    const glm::vec2 to = middle(*b) - here;
    // With a unit direction, `along` is the distance that way and `across` the distance to the
    // side. Going right, a button 200 ahead and 10 aside scores 220; one 100 ahead and 80 aside
    // scores 260 and loses, though it is nearer.
    const float along = glm::dot(to, direction);
    const float across = std::fabs(direction.x * to.y - direction.y * to.x);
    if (along <= 1.0f || across > along * 1.8f) continue;
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (!best) return false;
  focus_ = best->weak_from_this();
  return true;
}

// Returns whether the UI acted on the key. An arrow with no button that way gives false, and so
// does Enter without a reachable focus.
bool UiSystem::keyPressed(SDL_Keycode key, bool shift) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return runBackAction();
  switch (key) {
    case SDLK_LEFT: return moveFocus({-1.0f, 0.0f});
    case SDLK_RIGHT: return moveFocus({1.0f, 0.0f});
    case SDLK_UP: return moveFocus({0.0f, -1.0f});
    case SDLK_DOWN: return moveFocus({0.0f, 1.0f});
    default: break;
  }
  const bool activate = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  if (key != SDLK_TAB && !activate) return false;
  const auto buttons = reachableButtons();
  // Searched among the reachable buttons, so Enter cannot press a focused button that a panel now
  // covers.
  auto current = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b == focus_.lock().get(); });
  if (activate) {
    if (current == buttons.end()) return false;
    Button* pressed = *current;
    runtime_.guard(pressed, "press", [&] { pressed->press(); });
    return true;
  }
  if (buttons.empty()) return false;
  // Without a focus, Tab starts from -1 and lands on the first button, and Shift+Tab starts from 0
  // and lands on the last. The count is added because % keeps the sign: with 5 buttons, 0 - 1
  // gives -1, then 4.
  std::ptrdiff_t at = current == buttons.end() ? (shift ? 0 : -1) : current - buttons.begin();
  const auto count = static_cast<std::ptrdiff_t>(buttons.size());
  at = ((at + (shift ? -1 : 1)) % count + count) % count;
  focus_ = buttons[static_cast<std::size_t>(at)]->weak_from_this();
  return true;
}

void UiSystem::paint(gfx::Canvas& canvas) {
  UiPaint base{canvas, sprites_, scale_};
  for (GameObject* root : canvases()) {
    // `live` is the tint without the greying of disabled parents: a control that can be
    // pressed is drawn at full colour even on a disabled one (a badge on a locked tile).
    std::function<void(GameObject&, UiPaint, glm::vec4)> draw = [&](GameObject& o, UiPaint paint, glm::vec4 live) {
      if (!o.activeSelf() || o.removed()) return;
      auto* rt = o.getComponent<RectTransform>();
      if (auto* button = o.getComponent<Button>()) {
        if (!button->interactable) {
          // `paint` is this object's own copy, so tint and offset reach its children but not its
          // siblings. `live` is left alone here, which lets an interactable child shed the
          // greying.
          paint.tint *= glm::vec4(0.55f, 0.55f, 0.55f, 0.5f);
        } else {
          // Drops the greying from above but keeps the darkening of pressed parents, which `live`
          // carries.
          paint.tint = live;
          if (button->pressed()) {
            paint.tint *= glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
            live *= glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
            paint.offset.y += 3.0f;
          }
        }
      }
      if (rt) {
        for (const auto& c : o.components()) {
          auto* graphic = dynamic_cast<Graphic*>(c.get());
          if (graphic && c->enabled()) runtime_.guard(c.get(), "paint", [&] { graphic->paint(paint, rt->rect()); });
        }
      }
      const bool clips = rt && o.getComponent<ScrollView>();
      // Set after the view's own graphics, so it cuts only the children. Each push needs its pop,
      // or what is drawn next would be cut as well.
      if (clips) canvas.pushClip(paint.px(rt->rect()));
      for (const auto& child : std::vector(o.children())) draw(*child, paint, live);
      if (clips) canvas.popClip();
    };
    draw(*root, base, base.tint);
  }
  // Drawn after the last canvas, so no panel hides it. `base` has no offset, so the ring stays put
  // while a pressed button sinks.
  paintFocusRing(canvas, base);
}

// The ring follows the control's own shape (round on round buttons, the corners of a rounded
// one) and is drawn twice, dark outside and bright inside, so it shows on any background.
void UiSystem::paintFocusRing(gfx::Canvas& canvas, const UiPaint& paint) {
  GameObject* f = focused();
  auto* rt = f ? f->getComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const Sprite* sprite = nullptr;
  if (auto* image = f->getComponent<Image>()) sprite = sprites_.find(image->sprite);
  const gfx::Rect r = paint.px(rt->rect());
  const glm::vec4 bright{1.0f, 0.85f, 0.3f, 1.0f}, dark{0.05f, 0.04f, 0.02f, 0.85f};
  const float gap = 4.0f * scale_, line = 3.0f * scale_;
  // Bands outward from the control's edge: a gap, dark, bright, dark.
  if (sprite && (sprite->shape == Sprite::Shape::Circle || sprite->shape == Sprite::Shape::Ring)) {
    const glm::vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    const float edge = std::min(r.w, r.h) * 0.5f + gap;
    // The dark band is three lines wide and the bright one is laid over its middle. At a scale of
    // 1, dark covers 4 to 13 units from the edge and bright 7 to 10.
    canvas.drawRing(centre, edge + 3.0f * line, 3.0f * line, dark);
    canvas.drawRing(centre, edge + 2.0f * line, line, bright);
    return;
  }
  const float corner = (sprite ? sprite->radius : 16.0f) * scale_;
  auto grown = [&](float by) { return gfx::Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; };
  // The corner radius grows with the rectangle, which keeps the curve parallel to the control's
  // own.
  canvas.drawRoundedRectOutline(grown(gap + 3.0f * line), corner + gap + 3.0f * line, 3.0f * line, dark);
  canvas.drawRoundedRectOutline(grown(gap + 2.0f * line), corner + gap + 2.0f * line, line, bright);
}

}  // namespace engine
