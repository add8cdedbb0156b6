// Depends on the driving-scene controller (GP), the car controller and the progress store.
#include "driving/parking.hpp"

#include "driving/Demonstration.hpp"

#include "driving/GamePlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/store/ProgressStore.hpp"
#include "levels/ShownBay.hpp"
#include "progress/Keys.hpp"
#include "vehicle/CarController.hpp"

using engine::GameObject;
using engine::prefs::getInt;
using engine::prefs::setInt;

engine::Ref<parking> parking::instance;

namespace {
const glm::vec4 wrongWayGlow(1.0f, 0.2f, 0.14f, 0.6f);
const glm::vec4 wrongWayEmission(0.75f, 0.08f, 0.04f, 1.0f);
}

// Until this has run, instance is empty and PI unset, so other classes test the instance before
// using it.
void parking::start() {
  PI = engine::Ref<engine::Image>::to(&runtime().require("ParkingImage").requireComponent<engine::Image>());
  PI.setLabel("PI");
  instance = engine::Ref<parking>::to(this);
  instance.setLabel("parking::instance");
}

// Markers count only for the component on the object named "parking"; on an object of another name
// it ignores them.
bool parking::onSensor() const { return gameObject().name() == "parking"; }

void parking::touch(GameObject& marker) {
  if (!onSensor() || GameOver) return;
  const std::string& tag = marker.tag();
  if (tag == "P1") {
    // P1 alone records which bay the car is in; the gauge and NextParking work on that bay.
    currentParkingGO = engine::Ref<GameObject>::to(marker.parent());
    p1 = true;
  } else if (tag == "P2") {
    p2 = true;
  } else if (tag == "P3") {
    p3 = true;
  } else if (tag == "P4") {
    p4 = true;
  }
}

void parking::onTriggerExit(GameObject& marker) {
  if (!onSensor() || GameOver) return;
  const std::string& tag = marker.tag();
  // Leaving a single marker empties the whole gauge, so the bay must be held from the start again.
  bool* flag = tag == "P1" ? &p1 : tag == "P2" ? &p2 : tag == "P3" ? &p3 : tag == "P4" ? &p4 : nullptr;
  if (!flag) return;
  *flag = false;
  emptyGauge();
}

void parking::emptyGauge() {
  PI->fillAmount = 0.0f;
  // The part of a tick already counted goes too, or the next attempt would begin slightly ahead.
  gaugeClock_ = 0.0;
}

// Compares the car's nose with the bay's inward direction on the ground plane, leaving height out
// so that a slope has no say. Nose and bay both along +z give 1, which is wrong; a car backed in
// gives -1, which is right. Exactly crosswise gives 0 and is let through.
bool parking::standsWrongWayRound(const GameObject& bay) const {
  if (!levels::backInOnly(bay)) return false;
  const glm::vec3 nose = gameObject().root().forward(), in = bay.forward();
  return nose.x * in.x + nose.z * in.z > 0.0f;
}

// One glow at a time is red: the bay held the wrong way round, or none.
void parking::showWrongWay(GameObject* bay) {
  engine::MeshRenderer* glow = nullptr;
  if (bay) {
    GameObject* child = bay->findChild("Glow");
    glow = child ? child->getComponent<engine::MeshRenderer>() : nullptr;
  }
  // Called on each frame. Without this return the second frame would save the red as the bay's own
  // colour, and the glow would never get its look back.
  if (warnedGlow_.get() == glow) return;
  if (engine::MeshRenderer* old = warnedGlow_.get()) {
    old->material().setColor("_Color", glowColour_);
    old->material().setColor("_EmissionColor", glowEmission_);
  }
  warnedGlow_ = engine::Ref<engine::MeshRenderer>::to(glow);
  if (!glow) return;
  glowColour_ = glow->material().getColor("_Color").value_or(glm::vec4(1.0f));
  glowEmission_ = glow->material().getColor("_EmissionColor").value_or(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  glow->material().setColor("_Color", wrongWayGlow);
  glow->material().setColor("_EmissionColor", wrongWayEmission);
}

void parking::update() {
  const bool held = !halted && p1 && p2 && p3 && p4;
  GameObject* bay = held ? currentParkingGO.get() : nullptr;
  const bool wrongWay = bay && standsWrongWayRound(*bay);
  showWrongWay(wrongWay ? bay : nullptr);
  // The gauge neither fills nor empties while the car is the wrong way round; it stays where it
  // was.
  if (!held || wrongWay) return;
  GamePlay* gp = GamePlay::GP.get();
  if (gp && gp->paused()) return;  // a paused level parks nothing
  gaugeClock_ += runtime().time().deltaTime;
  // A small slack: frames of exactly 1/60 s must step the gauge once each, not skip one in a while.
  while (gaugeClock_ + 1e-9 >= gaugeTick) {
    gaugeClock_ -= gaugeTick;
    PI->fillAmount = std::min(1.0f, PI->fillAmount + gaugeStep);
    if (PI->fillAmount < 1.0f) continue;
    GameObject& bay = currentParkingGO.require();
    bay.child(0).setActive(true);
    invoke("NextParking", 0.5f);
    // Stops update from finishing the same bay again during the half second before NextParking.
    halted = true;
    GamePlay::GP->ParkingPointLogicCollection(counter);
    return;
  }
}

void parking::NextParking() {
  GameObject& bay = currentParkingGO.require();
  GameObject* bays = bay.parent();
  if (!bays) throw engine::BrokenScene("bay '" + bay.path() + "' is not inside 'TotalParkings'");
  // The bay just finished is still counted. Three bays give 3, then 2, then 1, and only the 1
  // completes the level.
  const std::size_t left = bays->childCount();
  if (!Demonstration::running()) {
    // Paid before the last-bay test, so the last bay earns its coins as well.
    setInt(progress::HighScore, getInt(progress::HighScore) + bayCoins);
    GamePlay::GP->SetHighScore();
  }
  if (left < 2) {
    GameCompleteWithParking();
    engine::log::info("else is running");
    return;
  }
  engine::log::info(std::to_string(left) + " Parking Counter");
  emptyGauge();
  halted = false;
  // Cleared by hand so that the next bay starts with no marker held, whether or not the removed
  // markers report an exit.
  p1 = p2 = p3 = p4 = false;
  // Kept because NextParkingOn runs after the bay is destroyed and can no longer reach the
  // container through it.
  TotalParkings = engine::Ref<GameObject>::to(bays);
  runtime().destroy(bay);
  invoke("NextParkingOn", 1.0f);
  ++counter;
}

void parking::NextParkingOn() {
  // The finished bay is gone by now: the first child is the next one in order.
  TotalParkings->child(0).setActive(true);
}

void parking::GameCompleteWithParking() {
  if (ppichoo) return;
  GamePlay& gp = GamePlay::GP.require();
  // Skipped when the finish line or a failure has settled the level, which would otherwise be
  // completed and paid twice.
  if (!GameOver && !gp.levelDecided()) {
    halted = true;
    engine::log::info("GameComple");
    auto& car = gameObject().root().requireComponent<vehicle::CarController>();
    car.setFrozen(true);
    car.canControl = false;
    gp.playSound("FinishSound");
    invoke("GameCompletePanel", 3.0f);
    gp.setWarningBeep(false);
    ppichoo = true;
  }
  emptyGauge();
}

void parking::GameCompletePanel() { GamePlay::GP->openLevelComplete(); }

void parking::GameOverPanel() { GamePlay::GP.require().openLevelFailed("Level failed", false); }

void parking::Restart() { runtime().loadScene(runtime().sceneIndex()); }

// Called when the Player fails the level. GameOver makes later marker entries and exits count for
// nothing, and halted keeps the gauge from filling.
void parking::stopForFailure() {
  GameOver = true;
  halted = true;
  emptyGauge();
}

// halted is registered under the name "_parking", so that is the name to use outside the class.
void parking::describe(engine::TypeRegistry& types) {
  types.add<parking>("parking")
      .field("GameOver", &parking::GameOver)
      .field("_parking", &parking::halted)
      .handler("NextParking", &parking::NextParking)
      .handler("NextParkingOn", &parking::NextParkingOn)
      .handler("GameCompleteWithParking", &parking::GameCompleteWithParking)
      .handler("GameCompletePanel", &parking::GameCompletePanel)
      .handler("GameOverPanel", &parking::GameOverPanel)
      .handler("Restart", &parking::Restart);
}
