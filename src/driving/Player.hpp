// The player's car in a level: the component on the root of every drivable car template.
// Crashes into "hurdle" bodies and entries into "GO" volumes cost a spare life ("Life") and put
// the car back at the last checkpoint, or fail the level when none is left; checkpoints "life"
// move the respawn point and add a life; cash pickups "CashPick" pay; the "finish" completes the
// level; obstacles' warning zones switch the proximity beep. Depends on the driving-scene
// controller (GP), the parking component, the car controller and the progress store.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/Template.hpp"

namespace engine {
class TypeRegistry;
}
namespace vehicle {
class CarController;
}

class Player : public engine::Component {
 public:
  std::string CollisionMaterial;  // given to an obstacle's mesh when a crash ends the level
  bool GameOver = false;
  bool GameComplete = false;
  std::vector<engine::Ref<vehicle::CarController>> carControllers;
  std::shared_ptr<engine::Template> explosionTemplate;
  bool kichoo = false;   // a crash is being handled; cleared by the respawn
  bool ppichoo = false;  // completion has been triggered
  bool onetime = false;  // a life has been taken for this crash
  engine::Ref<engine::GameObject> CurrentSpawnPosition;
  int MaxLifes = 0;

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::GameObject& volume) override;
  void onTriggerExit(engine::GameObject& volume) override;

  void respawncar();
  void GameCompletePanel();
  void GameOverPanel();
  void DriveFarword();
  // Offered to bindings on the scene; nothing of the game calls them. Completes the level as the
  // last bay does, freezing the car; and the loaded scene again by its build index.
  void GameCompleteWithParking();
  void Restart();
  void RemovePassedCheckpoint();

  // While paused the car is held with its control off; resuming gives control back only to a car
  // that is being driven (not one waiting for its respawn, nor one whose level is decided).
  void setPaused(bool paused);
  bool driving() const { return !kichoo && !GameOver && !GameComplete; }

  static void describe(engine::TypeRegistry& types);

 private:
  vehicle::CarController& car() const;
  int spareLives() const;
  bool survives() const;
  void crash(const engine::Collision& collision);
  void outOfBounds();
  // Ends the level: the failure panel opens `panelDelay` seconds later and says `reason`.
  void fail(float panelDelay, std::string reason);
  void takeLife();
  void finish(engine::GameObject& volume);
  void collect(engine::GameObject& pickup);
  void checkpoint(engine::GameObject& volume);
  void holdCar();
  void explodeAt(const engine::Collision& collision);
  // The chassis and the parking sensor both report a volume: only the first entry and the last exit count.
  bool firstEntry(engine::GameObject& volume);
  bool lastExit(engine::GameObject& volume);

  struct Inside {
    std::weak_ptr<engine::GameObject> volume;
    int reports = 0;
  };
  std::vector<Inside> inside_;
  std::vector<engine::Ref<engine::GameObject>> passedCheckpoints_;
  bool paused_ = false;
  std::string failReason_;
};
