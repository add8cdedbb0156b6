// A parking bay held until its gauge fills: the component on the car's parking sensor (the
// trigger "parking" inside the car). The sensor must touch the four corner markers "P1" to "P4"
// of the current bay at once; the gauge "ParkingImage" on the head-up display then fills, the
// bay pays 20 coins, gets its done mark and is removed, and the next bay is shown. The last bay
// completes the level. A bay marked for reversing into counts only with the car's nose pointing
// out of it; held the wrong way round, its glow turns red and the gauge stays empty. The player
// car stops it through `instance` when the level is lost.
#pragma once
#include "engine/core/Component.hpp"
#include <glm/vec4.hpp>

#include "engine/graphics/MeshRenderer.hpp"
#include "engine/ui/Image.hpp"

namespace engine {
class TypeRegistry;
}

class parking : public engine::Component {
 public:
  static engine::Ref<parking> instance;

  static constexpr float gaugeStep = 0.01f;
  // The gauge steps once per 1/60 s of game time, so holding a bay takes as long at any frame rate.
  static constexpr double gaugeTick = 1.0 / 60.0;
  static constexpr int bayCoins = 20;

  bool GameOver = false;
  engine::Ref<engine::Image> PI;
  engine::Ref<engine::GameObject> currentParkingGO;
  bool halted = false;  // "_parking": a bay has just been filled, or the level is decided
  engine::Ref<engine::GameObject> TotalParkings;
  bool ppichoo = false;  // completion has been triggered

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override { touch(other); }
  void onTriggerStay(engine::GameObject& other) override { touch(other); }
  void onTriggerExit(engine::GameObject& other) override;

  void NextParking();
  void NextParkingOn();
  void GameCompleteWithParking();
  void GameCompletePanel();
  // Offered to bindings on the scene; nothing of the game calls them. The level-failed panel
  // (without an interstitial), and the loaded scene again by its build index.
  void GameOverPanel();
  void Restart();
  void emptyGauge();
  // The level is lost: the gauge empties and stays halted, the markers no longer count.
  void stopForFailure();

  static void describe(engine::TypeRegistry& types);

 private:
  void touch(engine::GameObject& marker);
  bool onSensor() const;
  bool standsWrongWayRound(const engine::GameObject& bay) const;
  void showWrongWay(engine::GameObject* bay);
  bool p1 = false, p2 = false, p3 = false, p4 = false;
  int counter = 0;
  double gaugeClock_ = 0.0;  // game time towards the next step of the gauge
  engine::Ref<engine::MeshRenderer> warnedGlow_;  // the glow turned red, and its own colours
  glm::vec4 glowColour_{1.0f}, glowEmission_{0.0f};
};
