// What a level must hold for the driving scene: the bay container "TotalParkings" with bays of
// four markers tagged "P1" to "P4", a start marker tagged "PlayerPos" and at least five cash spawn
// points under "CashSpawnPoints". A level that lacks one gets one error line naming the level and
// the object, and the scene goes on: a missing container or start marker is stood in for.
#pragma once
#include <string>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

class LevelContents {
 public:
  static constexpr int pickups = 5;

  LevelContents(engine::Runtime& runtime, engine::GameObject& level, std::string name)
      : runtime_(runtime), level_(level), name_(std::move(name)) {}
  void check();

 private:
  void report(const std::string& what) const;
  engine::GameObject& standIn(const std::string& name, const std::string& tag);

  engine::Runtime& runtime_;
  engine::GameObject& level_;
  std::string name_;
};
