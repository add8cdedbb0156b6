// The three stars of the level-complete panel. Its children "Star1".."Star3" each carry a star
// glyph (a Text) and a child "Reason", the short line under a missed star. Shown, they pop in one
// after another, growing past their size and settling; earned ones gold (with a chime), missed
// ones grey.
#pragma once
#include <array>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace scoring {

class StarRow : public engine::Component {
 public:
  float firstDelay = 0.35f;  // seconds after the panel opens
  float interval = 0.35f;    // between one star and the next
  float popSeconds = 0.4f;   // growing in, overshooting and settling
  float overshoot = 1.9f;    // how far past its size a star grows (the ease's back amount)
  std::string sound;         // the object whose audio source rings as an earned star pops in

  void awake() override;
  void update() override;
  void show(const std::array<bool, 3>& earned, const std::array<std::string, 3>& reasons);
  // Every star has landed.
  bool settled() const { return clock_ >= firstDelay + 2 * interval + popSeconds; }

  static void describe(engine::TypeRegistry& types);

 private:
  engine::GameObject& star(int i) const;
  void ring();
  std::array<float, 3> size_{};
  std::array<bool, 3> earned_{};
  std::array<bool, 3> popped_{};
  float clock_ = 0.0f;
  bool showing_ = false;
};

}  // namespace scoring
