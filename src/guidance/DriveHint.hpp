// The level's hint in the head-up display, at the top under the bay marks, clear of the
// controls: shown when the drive starts, gone after a few seconds or once the player drives
// (gas, brake, steering or a gear), but never before it could be read; at once when the level
// is decided. Its first child is the
// card, whose child "Label" takes the text. Depends on the driving-scene controller's level and
// the player's car.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class TypeRegistry;
}

class GamePlay;

namespace guidance {

class DriveHint : public engine::Component {
 public:
  engine::Ref<GamePlay> controller;
  float seconds = 7.0f;      // the longest it stays
  float readSeconds = 2.5f;  // the shortest, whatever the player does

  void start() override;
  void update() override;
  bool showing() const { return showing_; }

  static void describe(engine::TypeRegistry& types);

 private:
  bool playerActed() const;
  float clock_ = 0.0f;
  int startGear_ = 0;
  bool showing_ = false;
  bool acted_ = false;
};

}  // namespace guidance
