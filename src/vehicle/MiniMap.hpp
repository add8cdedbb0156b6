// The minimap: while its object is active, a small rounded map in the top-right corner below
// the coins of the ground around one tracked object, heading up: the tracked car as an arrow in
// the middle, bays ("P1"), obstacles ("hurdle"), checkpoints ("life"), cash ("CashPick") and the
// finish ("finish") as dots. Drawn through a Graphics overlay. Depends on engine::Graphics, the
// UI's screen size and the 2D canvas.
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Canvas.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class MiniMap : public engine::Component {
 public:
  float range = 40.0f;            // metres from the middle of the map to its edge
  float size = 196.0f;            // reference units across
  glm::vec2 margin{24.0f, 150.0f};  // from the screen's top-right corner: right, down
  glm::vec4 background{0.08f, 0.1f, 0.14f, 0.72f};
  // A UI object the map fills, so the HUD's layout places it among the other controls; without
  // one, `margin` and `size` do.
  engine::Ref<engine::GameObject> frame;
  glm::vec4 arrowColor{1.0f, 1.0f, 1.0f, 1.0f};

  void Track(engine::GameObject& object);
  engine::GameObject* tracked() const { return tracked_.get(); }

  void onEnable() override;
  void onDisable() override;

  struct Mark {
    std::string tag;
    glm::vec2 at;  // -1..1 from the map's middle to its edges, x right, y down; forward is up
  };
  // The marked objects near the tracked one, where the map shows them.
  std::vector<Mark> marks() const;
  // The map's rectangle in reference units on a canvas of `canvasSize` reference units.
  engine::gfx::Rect area(glm::vec2 canvasSize) const;
  static const std::vector<std::string>& markedTags();

  static void describe(engine::TypeRegistry& types);

 private:
  void draw(engine::gfx::Canvas& canvas, float scale) const;
  engine::Ref<engine::GameObject> tracked_;
  int overlay_ = 0;
};

}  // namespace vehicle
