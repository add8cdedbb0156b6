/*
 * Turns what the driven car touches into lives, coins, respawns and the end of the level.
 * Collisions and trigger entries are sorted by tag, and their slower consequences (respawn,
 * outcome panels, checkpoint removal) follow through invoke by handler name. Flags are set at the
 * moment of the event and bar a second incident or outcome until the delayed step has run. Spare
 * lives are read from the progress store whenever they are needed, not kept in a member. The
 * parking component can also decide the level, so the finish and out-of-bounds paths ask the scene
 * controller before acting.
 */
#include "driving/Player.hpp"

#include <algorithm>

#include "driving/CameraShake.hpp"
#include "driving/CashPickup.hpp"
#include "driving/Demonstration.hpp"
#include "driving/GamePlay.hpp"
#include "driving/Obstacle.hpp"
#include "driving/parking.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/dynamics/Collider.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"
#include "vehicle/CarController.hpp"

using engine::GameObject;
using engine::prefs::getInt;
using engine::prefs::setInt;

vehicle::CarController& Player::car() const { return gameObject().requireComponent<vehicle::CarController>(); }

void Player::start() {
  car().canControl = true;
  // The respawn point until the first checkpoint replaces it; a level without this marker cannot
  // start the car.
  CurrentSpawnPosition = engine::Ref<GameObject>::to(&runtime().requireWithTag("PlayerPos"));
  CurrentSpawnPosition.setLabel("CurrentSpawnPosition");
  // Emptied first, so a second start would not list the cars twice.
  carControllers.clear();
  runtime().visitActive([&](GameObject& o) {
    if (auto* c = o.getComponent<vehicle::CarController>()) carControllers.push_back(engine::Ref<vehicle::CarController>::to(c));
  });
  GamePlay& gp = GamePlay::GP.require();
  const int lives = getInt(progress::Life);
  if (lives < 0 || lives > MaxLifes) {
    // Counted as no spare life either way; stored as such so that no later step builds on it.
    engine::log::error("level " + std::to_string(gp.CurrentLevel) + ", '" + gameObject().path() + "': the stored \"Life\" " +
                       std::to_string(lives) + " is outside 0 to " + std::to_string(MaxLifes) + "; 0 spare lives are counted");
    setInt(progress::Life, 0);
  }
  // The icons tell the truth from the start, not only after the first checkpoint.
  gp.LifeImages();
}

int Player::spareLives() const { return getInt(progress::Life); }

// A count outside the range is worth nothing. With MaxLifes at 3, counts 1 to 3 survive a crash
// while 0 and 4 do not; with MaxLifes left at 0, no crash is survived.
bool Player::survives() const {
  const int lives = spareLives();
  return lives >= 1 && lives <= MaxLifes;
}

void Player::holdCar() {
  car().setFrozen(true);
  car().canControl = false;
}

// Counts reports per volume. Chassis and sensor entering one zone make 1, then 2, and only the
// first returns true; on the way out lastExit counts 2, 1, 0 and returns true at 0. Volumes
// destroyed in the meantime, such as collected cash, are dropped here, or their entries would stay
// in the list.
bool Player::firstEntry(GameObject& volume) {
  std::erase_if(inside_, [](const Inside& i) { return i.volume.expired(); });
  for (Inside& i : inside_) {
    if (i.volume.lock().get() == &volume) {
      ++i.reports;
      return false;
    }
  }
  inside_.push_back({volume.weak_from_this(), 1});
  return true;
}

bool Player::lastExit(GameObject& volume) {
  for (auto it = inside_.begin(); it != inside_.end(); ++it) {
    if (it->volume.lock().get() != &volume) continue;
    if (--it->reports > 0) return false;
    inside_.erase(it);
    return true;
  }
  // An exit with no recorded entry counts as the last one, so the beep is switched off rather than
  // left on.
  return true;
}

void Player::onCollisionEnter(const engine::Collision& collision) {
  GameObject* other = collision.other.get();
  // One crash can report several contacts; kichoo lets the first through until the respawn.
  // GameOver needs no test of its own, because both callers of fail set kichoo and no respawn is
  // then due to clear it.
  if (!other || other->tag() != "hurdle" || kichoo || GameComplete) return;
  crash(collision);
}

void Player::crash(const engine::Collision& collision) {
  GamePlay& gp = GamePlay::GP.require();
  // Felt on every crash: the hit, a shake of the view and the burst where it happened.
  gp.HitSounds->child(gp.soundnumbr).requireComponent<engine::AudioSource>().play();
  if (auto* shake = gp.MainCamera ? gp.MainCamera->getComponent<CameraShake>() : nullptr) shake->shake();
  holdCar();
  explodeAt(collision);
  // Asked before the life is taken, so the last spare life still buys a respawn: with Life at 1
  // the crash stores 0 and the car comes back, and the next crash fails the level.
  if (!survives()) {
    fail(2.0f, "You hit " + Obstacle::kindOf(*collision.other));
    auto* obstacle = collision.other->getComponent<engine::MeshRenderer>();
    engine::Graphics* graphics = engine::Graphics::current();
    if (obstacle && graphics) {
      if (auto material = graphics->materials().find(CollisionMaterial)) {
        obstacle->setSharedMaterial(material);
      } else {
        engine::log::error("Player on '" + gameObject().path() + "': no material '" + CollisionMaterial + "'");
      }
    }
  } else {
    takeLife();
    invoke("respawncar", 2.0f);
    engine::log::info("getting life");
  }
  kichoo = true;
}

void Player::explodeAt(const engine::Collision& collision) {
  if (!explosionTemplate) return;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // A normal of almost no length cannot be normalised, so the burst then keeps its own
  // orientation. Otherwise its up axis is turned onto the normal: a hit along x tips it by 90
  // degrees.
  const bool hasNormal = glm::length(collision.normal) > 0.001f;
  const glm::quat turn = hasNormal ? glm::quat(up, glm::normalize(collision.normal)) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  runtime().instantiate(*explosionTemplate, collision.point, turn);
}

// GameOver is set now and the panel opens later. The bays are stopped at once, or a filling gauge
// could still complete a bay during the delay. The reason is kept in a member because the delayed
// handler takes no arguments.
void Player::fail(float panelDelay, std::string reason) {
  GameOver = true;
  failReason_ = std::move(reason);
  if (parking* bays = parking::instance.get()) bays->stopForFailure();
  engine::log::info("pichkiooouuuun");
  invoke("GameOverPanel", panelDelay);
  GamePlay::GP->setWarningBeep(false);
}

// onetime holds the cost of one incident to one life and is cleared by respawncar. A demonstration
// drives without spending any.
void Player::takeLife() {
  if (onetime || Demonstration::running()) return;
  setInt(progress::Life, spareLives() - 1);
  onetime = true;
  engine::log::info("life minus");
  GamePlay::GP->LifeImages();  // the icon of the life just spent goes out
}

void Player::onTriggerEnter(GameObject& volume) {
  if (!firstEntry(volume)) return;
  const std::string& tag = volume.tag();
  if (tag == "finish") {
    finish(volume);
  } else if (tag == "hurdle") {
    GamePlay::GP->setWarningBeep(true);
  } else if (tag == "CashPick") {
    collect(volume);
  } else if (tag == "life") {
    checkpoint(volume);
  } else if (tag == "GO") {
    outOfBounds();
  }
}

void Player::onTriggerExit(GameObject& volume) {
  if (lastExit(volume) && volume.tag() == "hurdle") GamePlay::GP->setWarningBeep(false);
}

void Player::finish(GameObject& volume) {
  GamePlay& gp = GamePlay::GP.require();
  if (ppichoo || GameOver || gp.levelDecided()) return;
  // Set before the three-second wait: if the player pauses and resumes meanwhile, driving() is
  // false and the car does not get its control back.
  GameComplete = true;
  engine::log::info("GameComple");
  volume.child(0).setActive(true);
  car().canControl = false;  // not frozen: the car rolls on over the line
  gp.playSound("FinishSound");
  invoke("GameCompletePanel", 3.0f);
  gp.setWarningBeep(false);
  ppichoo = true;
}

void Player::collect(GameObject& pickup) {
  // In a demonstration the pickup sounds and vanishes as usual but pays nothing.
  const int reward = Demonstration::running() ? 0 : pickup.requireComponent<CashPickup>().Reward;
  engine::log::info(std::to_string(getInt(progress::HighScore)));
  setInt(progress::HighScore, getInt(progress::HighScore) + reward);
  GamePlay& gp = GamePlay::GP.require();
  gp.playSound("life");
  engine::log::info(std::to_string(getInt(progress::HighScore)));
  if (reward > 0) gp.SetHighScore();
  runtime().destroy(pickup);
}

void Player::checkpoint(GameObject& volume) {
  // The children go by position: 0 is the respawn point, 1 is switched on as the checkpoint is
  // passed. Child 1 has to be fetched before child 0 is detached below, which would shift the
  // positions.
  volume.child(1).setActive(true);
  // Off at once, so the checkpoint cannot give a second life in the second before it is removed.
  if (auto* box = volume.getComponent<engine::BoxCollider>()) box->setEnabled(false);
  GamePlay& gp = GamePlay::GP.require();
  gp.playSound("life");
  GameObject& respawnPoint = volume.child(0);
  respawnPoint.setParent(nullptr);  // outlives the checkpoint, which goes in a second
  CurrentSpawnPosition = engine::Ref<GameObject>::to(&respawnPoint);
  // Up to the most the car may hold; a full count stays as it is.
  if (spareLives() < MaxLifes && !Demonstration::running()) setInt(progress::Life, spareLives() + 1);
  gp.LifeImages();
  passedCheckpoints_.push_back(engine::Ref<GameObject>::to(&volume));
  invoke("RemovePassedCheckpoint", 1.0f);
}

// Takes the oldest entry. Each checkpoint queues itself with the same delay, so two passed within
// a second are removed in the order they were passed.
void Player::RemovePassedCheckpoint() {
  if (passedCheckpoints_.empty()) return;
  const auto passed = passedCheckpoints_.front();
  passedCheckpoints_.erase(passedCheckpoints_.begin());
  if (GameObject* volume = passed.get()) runtime().destroy(*volume);
}

void Player::outOfBounds() {
  // A decided level stays decided, and a car already waiting for its respawn is one incident.
  if (GameOver || GameComplete || kichoo || GamePlay::GP->levelDecided()) return;
  if (!survives()) {
    fail(1.0f, "You left the lot");
  } else {
    holdCar();
    takeLife();
    invoke("respawncar", 0.5f);
  }
  kichoo = true;
}

// Also runs when it falls due under an open pause panel: the car is moved but ends frozen and
// without control. Clearing kichoo makes driving() true again, so resuming then releases it.
void Player::respawncar() {
  vehicle::CarController& controller = car();
  const GameObject& at = CurrentSpawnPosition.require();
  controller.setFrozen(false);
  controller.Respawn(at.position(), at.rotation());
  GamePlay& gp = GamePlay::GP.require();
  gp.playSound("startsound");
  controller.canControl = !paused_;
  if (paused_) controller.setFrozen(true);
  gp.buttonD->requireComponent<engine::Button>().press();
  onetime = false;
  kichoo = false;
}

void Player::setPaused(bool paused) {
  paused_ = paused;
  if (paused) {
    holdCar();
  } else if (driving()) {
    car().setFrozen(false);
    car().canControl = true;
  }
}

// An undecided level is won as at the finish line, but the car is frozen where it stands. The
// gauge is emptied even when the outcome was already settled elsewhere.
void Player::GameCompleteWithParking() {
  if (ppichoo) return;
  GamePlay& gp = GamePlay::GP.require();
  // Decided through the parking points already, it would pay the level twice.
  if (!GameOver && !gp.levelDecided()) {
    GameComplete = true;
    engine::log::info("GameComple");
    holdCar();
    gp.playSound("FinishSound");
    invoke("GameCompletePanel", 3.0f);
    gp.setWarningBeep(false);
    ppichoo = true;
  }
  if (parking* bays = parking::instance.get()) bays->emptyGauge();
}

void Player::Restart() { runtime().loadScene(runtime().sceneIndex()); }

void Player::GameCompletePanel() { GamePlay::GP->openLevelComplete(); }

void Player::GameOverPanel() { GamePlay::GP->openLevelFailed(failReason_); }

// Puts the cars the player controls into reverse: gear -1, with the D icon off and the R icon on.
// Cars driven by AI or with control off are passed over, and if none is left the icons stay as
// they are. The list dates from start, so a car destroyed since is skipped.
void Player::DriveFarword() {
  GamePlay& gp = GamePlay::GP.require();
  for (const auto& ref : carControllers) {
    vehicle::CarController* controller = ref.get();
    if (!controller || controller->AIControlled || !controller->canControl) continue;
    controller->semiAutomaticGear = true;
    controller->changeGear(-1);
    engine::log::info("back");
    runtime().require("Gear_D").requireComponent<engine::Image>().sprite = gp.Gear_buttonD_off;
    runtime().require("Gear_R").requireComponent<engine::Image>().sprite = gp.Gear_buttonR_on;
  }
}

// The handler names are the ones the invoke calls above use, and the two spellings must stay the
// same.
void Player::describe(engine::TypeRegistry& types) {
  types.add<Player>("Player")
      .field("CollisionMaterial", &Player::CollisionMaterial)
      .field("explosionTemplate", &Player::explosionTemplate)
      .field("MaxLifes", &Player::MaxLifes)
      .handler("respawncar", &Player::respawncar)
      .handler("GameCompletePanel", &Player::GameCompletePanel)
      .handler("GameOverPanel", &Player::GameOverPanel)
      .handler("DriveFarword", &Player::DriveFarword)
      .handler("GameCompleteWithParking", &Player::GameCompleteWithParking)
      .handler("Restart", &Player::Restart)
      .handler("RemovePassedCheckpoint", &Player::RemovePassedCheckpoint);
}
