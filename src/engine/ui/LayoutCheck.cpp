/*
 * Lays the UI out, walks the canvases in draw order to collect what is drawn and where, then
 * judges the collected elements: first each one against the screen, the margin and its own box,
 * then in pairs for overlap. The order of collection is the order of drawing, so in a pair the
 * earlier element is the one beneath. The rules for backdrops and shades depend on that order.
 */
#include "engine/ui/LayoutCheck.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// One drawn object as the checks see it. The pointers are borrowed from the scene and kept for one
// call of faults.
struct Element {
  GameObject* object;
  RectTransform* rt;
  gfx::Rect box;   // what it covers on the screen, cut to its clip
  gfx::Rect text;  // a text's lines as drawn (zero size otherwise)
};

// The slack widens `outer` on all four sides: with a slack of 1, a left edge at -0.8 is still
// within a screen that starts at 0.
bool within(const gfx::Rect& inner, const gfx::Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

// An object is not its own ancestor, and a null `o` gives false.
bool isAncestor(const GameObject* up, const GameObject* o) {
  for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) {
    if (p == up) return true;
  }
  return false;
}

// Whether `names` names `o` or one of its parents, by name or by path.
bool names(const std::vector<std::string>& list, const GameObject* o) {
  for (; o; o = o->parent()) {
    for (const std::string& n : list) {
      if (n == o->name() || n == o->path()) return true;
    }
  }
  return false;
}

// An allowance of the object or of one of its parents (a card's `mayOverlap` covers its contents).
bool allows(const GameObject* o, const GameObject* other) {
  for (; o; o = o->parent()) {
    // Both sides climb: this loop looks for the allowance on each parent, and names() looks for
    // the other object or one of its parents. Naming a panel therefore covers what the panel
    // holds.
    if (auto* rt = o->getComponent<RectTransform>(); rt && names(rt->mayOverlap, other)) return true;
  }
  return false;
}

// Drawn at all: a text with letters, an image with a colour or glyph, any other drawing.
bool draws(GameObject& o, const SpriteLibrary& sprites) {
  for (const auto& c : o.components()) {
    if (!c->enabled() || c->removed()) continue;
    if (auto* text = dynamic_cast<Text*>(c.get())) {
      if (!text->text.empty() && text->color.a > 0.02f) return true;
    } else if (auto* image = dynamic_cast<Image*>(c.get())) {
      const Sprite* s = sprites.find(image->sprite);
      // An unknown sprite counts as opaque, because Image draws a plain shape in its place.
      const float alpha = image->color.a * (s ? s->color.a : 1.0f);
      const bool marked = s && (!s->glyph.empty() || s->outline > 0.0f);  // a glyph or a border on a clear shape
      if (alpha > 0.02f || (marked && image->color.a > 0.02f)) return true;
    } else if (dynamic_cast<Graphic*>(c.get())) {
      return true;
    }
  }
  return false;
}

// Places the measured block in the rectangle by the text's alignment; left and top need no shift.
// A block larger than its box gets a negative shift when centred and sticks out on both sides: 120
// wide in a box of 100, it starts 10 units before the box.
gfx::Rect textBlock(const Text& t, const gfx::Rect& r, const gfx::Canvas* fonts) {
  if (!fonts) return r;
  const glm::vec2 block = fonts->measureText(t.bold ? gfx::Font::Bold : gfx::Font::Book, t.fontSize, t.shownText(*fonts, r.w));
  float x = r.x, y = r.y;
  if (t.align.h == gfx::HAlign::Centre) x += (r.w - block.x) * 0.5f;
  if (t.align.h == gfx::HAlign::Right) x += r.w - block.x;
  if (t.align.v == gfx::VAlign::Middle) y += (r.h - block.y) * 0.5f;
  if (t.align.v == gfx::VAlign::Bottom) y += r.h - block.y;
  return {x, y, block.x, block.y};
}

std::string where(const gfx::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0fx%.0f at %.0f,%.0f", r.w, r.h, r.x, r.y);
  return text;
}

std::string quoted(const GameObject* o) { return "'" + o->path() + "'"; }

}  // namespace

std::vector<std::string> LayoutCheck::faults(UiSystem& ui, const gfx::Canvas* fonts) {
  ui.layout();
  const glm::vec2 size = ui.canvasSize();
  const gfx::Rect screen{0.0f, 0.0f, size.x, size.y};
  std::vector<Element> inPlay;
  std::function<void(GameObject&, const gfx::Rect&)> visit = [&](GameObject& o, const gfx::Rect& clip) {
    if (!o.activeSelf() || o.removed()) return;
    gfx::Rect inner = clip;
    if (auto* rt = o.getComponent<RectTransform>()) {
      // Drops what was collected so far, from lower canvases too. It comes before the push below,
      // so the shade itself and what follows it stay in play.
      if (rt->layer == RectTransform::Layer::Shade) inPlay.clear();
      if (draws(o, ui.sprites())) {
        const auto* text = o.getComponent<Text>();
        const gfx::Rect drawn = text && text->enabled() && !text->text.empty() ? textBlock(*text, rt->rect(), fonts) : rt->rect();
        const gfx::Rect shown = gfx::intersect(drawn, clip);
        if (shown.w > tolerance && shown.h > tolerance) {
          // The text keeps its unclipped rectangle, so one that runs out of its box is found even
          // when a scroll view cuts it.
          inPlay.push_back({&o, rt, shown, text && text->enabled() && !text->text.empty() ? drawn : gfx::Rect{}});
        }
      }
      if (o.getComponent<ScrollView>()) inner = gfx::intersect(clip, rt->rect());
    }
    for (const auto& child : std::vector(o.children())) visit(*child, inner);
  };
  // Only scroll views clip: what a canvas puts past the screen's edge leaves the screen.
  const gfx::Rect unclipped{-1e6f, -1e6f, 2e6f, 2e6f};
  for (GameObject* canvas : ui.canvases()) visit(*canvas, unclipped);

  std::vector<std::string> found;
  const gfx::Rect safe{safeMargin, safeMargin, size.x - 2 * safeMargin, size.y - 2 * safeMargin};
  for (const Element& e : inPlay) {
    // Backdrops and shades may reach into the margin, but not past the screen.
    const bool surface = e.rt->layer != RectTransform::Layer::Item;
    if (!within(e.box, screen, tolerance)) {
      found.push_back(quoted(e.object) + " leaves the screen (" + where(e.box) + ")");
    } else if (!surface && !within(e.box, safe, tolerance)) {
      found.push_back(quoted(e.object) + " is inside the screen's " + std::to_string(static_cast<int>(safeMargin)) +
                      "-unit margin (" + where(e.box) + ")");
    }
    if (e.text.w > 0.0f && !within(e.text, e.rt->rect(), 2.0f)) {
      found.push_back(quoted(e.object) + " runs out of its box (text " + where(e.text) + ", box " + where(e.rt->rect()) + ")");
    }
  }
  // One line for a pair of objects, not one more for each of their children.
  std::vector<std::pair<const GameObject*, const GameObject*>> reported;
  // True if a reported pair already stands for this one: each of the two is that pair's object, or
  // lies under it in the tree. A parent is collected before its children, so overlapping parents
  // are reported ahead of what they hold.
  auto coveredBy = [&](const GameObject* a, const GameObject* b) {
    return std::any_of(reported.begin(), reported.end(), [&](const auto& pair) {
      return (pair.first == a || isAncestor(pair.first, a)) && (pair.second == b || isAncestor(pair.second, b));
    });
  };
  for (std::size_t i = 0; i < inPlay.size(); ++i) {
    const Element& below = inPlay[i];
    for (std::size_t j = i + 1; j < inPlay.size(); ++j) {
      const Element& above = inPlay[j];
      const gfx::Rect both = gfx::intersect(below.box, above.box);
      if (both.w <= tolerance || both.h <= tolerance) continue;
      if (isAncestor(below.object, above.object) || isAncestor(above.object, below.object)) continue;
      // Looks at the layer of the lower element alone. One that sticks out over a backdrop's edge
      // by more than the tolerance is still an overlap.
      if (below.rt->layer != RectTransform::Layer::Item && within(above.box, below.box, tolerance)) continue;
      if (allows(below.object, above.object) || allows(above.object, below.object)) continue;
      if (coveredBy(below.object, above.object)) continue;
      reported.emplace_back(below.object, above.object);
      found.push_back(quoted(below.object) + " and " + quoted(above.object) + " overlap (" + where(both) + ")");
    }
  }
  return found;
}

}  // namespace engine
