// "Show me": the level played from its start by the autopilot for a player who is stuck, with a
// "DEMO" badge and the follow camera, over a full-screen tap that gives the level back. A tap, the
// autopilot's end or the level's outcome restarts the level for the player. A demonstration pays
// nothing and counts nothing: the payouts and progression steps ask `running()` first. The
// autopilot takes the car once no full-screen ad covers the level, so it is seen from its start.
// Depends on the driving-scene controller (GP), the autopilot and the car controller.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class TypeRegistry;
}

class Demonstration : public engine::Component {
 public:
  // The live demonstration component; written when it wakes, never cleared.
  static engine::Ref<Demonstration> instance;

  engine::Ref<engine::GameObject> badge;    // shown while it runs
  engine::Ref<engine::GameObject> takeOver;  // the full-screen tap that ends it
  engine::Ref<engine::GameObject> hint;      // the level's hint for the player, hidden while it runs

  // The next load of the driving scene is a demonstration.
  static void request() { requested_ = true; }
  // A demonstration is being played in the loaded driving scene.
  static bool running();

  void awake() override;
  void start() override;
  void update() override;
  // Gives the level back to the player: the scene again, from the start, theirs to drive.
  void End();

  static void describe(engine::TypeRegistry& types);

 private:
  static bool requested_;
  bool running_ = false;
  bool driving_ = false;  // the autopilot has the car (after the ad before the demonstration)
  bool ended_ = false;
};
