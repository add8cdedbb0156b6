// The player car on the real first level: crashes and spare lives, out of bounds, checkpoints,
// pickups, the finish and the warning beep.
#include <functional>

#include "LevelPlay.hpp"
#include "driving/CashPickup.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/dynamics/Collider.hpp"
#include "engine/ui/Button.hpp"

using namespace driving_test;

namespace {

// Searches depth first, testing the object itself before its children, and ignores whether objects
// are active. That lets it find a node that a walk over active objects skips. Returns null when
// nothing in the tree matches.
engine::GameObject* inTree(engine::GameObject& o, const std::function<bool(engine::GameObject&)>& match) {
  if (match(o)) return &o;
  for (const auto& child : o.children()) {
    if (engine::GameObject* found = inTree(*child, match)) return found;
  }
  return nullptr;
}

// Sees active objects only. The visit cannot be cut short from the callback, so the check on found
// keeps the first match and skips the predicate for the remaining objects. Returns null when
// nothing matches.
engine::GameObject* firstWhere(engine::Runtime& runtime, const std::function<bool(engine::GameObject&)>& match) {
  engine::GameObject* found = nullptr;
  runtime.visitActive([&](engine::GameObject& o) {
    if (!found && match(o)) found = &o;
  });
  return found;
}

}  // namespace

// Adds lookups and a repeatable crash to the level fixture. The lookups throw when the level lacks
// the object, so a test stops with a readable reason instead of using a null pointer.
class PlayerCar : public LevelPlay {
 protected:
  engine::GameObject& cone() {
    // A find at position 0 is a prefix test, so cones with a suffix after the shared name match
    // too.
    auto* o = firstWhere(*runtime, [](engine::GameObject& g) { return g.name().rfind("HurdleCone", 0) == 0; });
    if (!o) throw std::runtime_error("the level has no cone");
    return *o;
  }
  engine::GameObject& tagged(const std::string& tag) {
    auto* o = firstWhere(*runtime, [&](engine::GameObject& g) { return g.tag() == tag; });
    if (!o) throw std::runtime_error("nothing tagged " + tag);
    return *o;
  }
  // The car's nose into the cone, as after driving into it.
  void crashIntoCone() {
    // The car stands 1.9 m before the cone on the z axis with heading 0, so contact comes from the
    // placement and not from driving. The frames after it let the physics report the hit.
    placeCar(cone().position() - glm::vec3(0, 0, 1.9f), 0.0f);
    frames(3);
  }
  // Adds up the icons whose button is interactable. One more icon is lit than there are spare
  // lives: Life 1 lights two and Life 0 lights one.
  int litLives() {
    int lit = 0;
    for (int i = 0; i < 3; ++i) lit += gp().Lifes->child(i).requireComponent<engine::Button>().interactable;
    return lit;
  }
};

TEST_F(PlayerCar, ACrashWithNoSpareLifeFailsTheLevelTwoSecondsLater) {
  // The 30 coins are there to show that a loss neither pays nor charges.
  play(0, {{"Life", 0}, {"HighScore", 30}});
  frames(2);
  crashIntoCone();
  EXPECT_TRUE(player().GameOver);
  EXPECT_TRUE(car().frozen());
  EXPECT_FALSE(car().canControl);
  EXPECT_TRUE(bays().GameOver) << "the bays stop counting";
  EXPECT_TRUE(engine::log::contains("pichkiooouuuun"));
  EXPECT_NE(runtime->find("CrashBurst(Clone)"), nullptr) << "a burst where it hit";
  // Stops just short of the two seconds, and the 0.2 s further down steps just over them. Together
  // they pin the delay from both sides.
  seconds(1.9f);
  EXPECT_FALSE(active("Canvas/GameOver"));
  EXPECT_EQ(runtime->find("CrashBurst(Clone)"), nullptr) << "gone after its effect";
  seconds(0.2f);
  EXPECT_TRUE(active("Canvas/GameOver"));
  EXPECT_EQ(store->getInt("LastLevel"), 1);
  EXPECT_EQ(store->getInt("CurrentLevel"), 0) << "a loss advances nothing";
  EXPECT_EQ(store->getInt("HighScore"), 30);
  EXPECT_TRUE(engine::log::contains("Prog:: Fail:Level00"));
}

TEST_F(PlayerCar, ACrashWithASpareLifeRespawnsTheCarTwoSecondsLaterInDrive) {
  play(0, {{"Life", 1}});
  frames(2);
  EXPECT_EQ(litLives(), 2) << "the icons tell the lives from the start";
  gp().buttonD->requireComponent<engine::Button>();  // the drive button the respawn presses
  // Asks for another gear before the crash, so gear 1 after the respawn is not simply the gear the
  // car started in.
  car().changeGear(-1);
  crashIntoCone();
  EXPECT_EQ(store->getInt("Life"), 0);
  EXPECT_EQ(litLives(), 1) << "the icon of the spent life goes out";
  EXPECT_FALSE(player().GameOver);
  EXPECT_TRUE(car().frozen());
  // Hits the cone again while the respawn is pending. A second count would take Life below 0 or
  // end the level.
  placeCar(cone().position() - glm::vec3(0, 0, 1.9f), 0.0f);
  frames(3);
  EXPECT_EQ(store->getInt("Life"), 0) << "one crash, one life";
  seconds(1.9f);
  EXPECT_TRUE(car().frozen());
  seconds(0.2f);
  EXPECT_FALSE(car().frozen());
  EXPECT_TRUE(car().canControl);
  EXPECT_EQ(car().targetGear(), 1) << "the drive gear is engaged";
  // The tolerance allows for the car settling on its wheels after it is put back.
  EXPECT_LT(glm::distance(carObject().position(), gp().PlayerPosition->position()), 0.3f) << "back at the start";
  EXPECT_TRUE(playing("startsound"));
  crashIntoCone();
  EXPECT_TRUE(player().GameOver) << "the next crash fails";
}

TEST_F(PlayerCar, OutOfBoundsTakesALifeOrFailsTheLevel) {
  for (const auto& [lives, fails] : std::vector<std::pair<int, bool>>{{1, false}, {0, true}}) {
    // Each round needs a level of its own, so the one left by the fixture or the previous round is
    // closed before play opens the next.
    TearDown();
    play(0, {{"Life", lives}});
    frames(2);
    engine::GameObject& off = tagged("GO");
    // Takes only x and z from the zone and puts the car at height 0, since the zone's own height
    // need not be the ground's.
    placeCar(glm::vec3(off.position().x, 0.0f, off.position().z), 0.0f);
    frames(3);
    EXPECT_EQ(player().GameOver, fails) << "Life " << lives;
    if (fails) {
      // Going out of bounds fails within 1.1 s, sooner than the two seconds a crash takes.
      seconds(1.1f);
      EXPECT_TRUE(active("Canvas/GameOver"));
    } else {
      EXPECT_EQ(store->getInt("Life"), 0);
      seconds(0.6f);
      EXPECT_TRUE(car().canControl) << "respawned half a second later";
      EXPECT_LT(glm::distance(carObject().position(), gp().PlayerPosition->position()), 0.3f);
    }
  }
}

TEST_F(PlayerCar, ACheckpointMovesTheRespawnPointAddsALifeAndFiresOnce) {
  struct Case {
    int before, after;
  };
  // Lives go up by one and stop at 2, so the third case starts at the limit and must stay there.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}}) {
    TearDown();
    play(0, {{"Life", c.before}});
    frames(2);
    engine::GameObject& checkpoint = tagged("life");
    // This reference stays usable after the checkpoint is destroyed because the respawn point is
    // detached from it first, which the parent check below confirms.
    engine::GameObject& respawn = checkpoint.child(0);
    // The name and the position are copied now because the checkpoint is gone by the time they are
    // compared.
    const std::string checkpointName = checkpoint.name();
    const glm::vec3 respawnAt = respawn.position();
    placeCar(checkpoint.position(), 0.0f);
    frames(3);
    EXPECT_EQ(store->getInt("Life"), c.after) << "Life " << c.before;
    EXPECT_EQ(respawn.parent(), nullptr) << "the respawn point outlives the checkpoint";
    // With its collider off the checkpoint cannot be entered again during the second before it is
    // removed.
    EXPECT_FALSE(checkpoint.requireComponent<engine::BoxCollider>().enabled());
    EXPECT_TRUE(playing("life"));
    EXPECT_EQ(litLives(), c.after + 1);
    seconds(1.05f);
    EXPECT_EQ(runtime->find(checkpointName), nullptr) << "gone a second later";  // `checkpoint` is freed by now
    // Compares addresses: the player must hold this very object, not another one at the same
    // place.
    EXPECT_EQ(&player().CurrentSpawnPosition.require(), &respawn);
    crashIntoCone();
    if (c.after == 0) continue;
    seconds(2.1f);
    EXPECT_LT(glm::distance(carObject().position(), respawnAt), 0.3f) << "a crash now respawns at the checkpoint";
  }
}

TEST_F(PlayerCar, APickupPaysItsValueToTheCoinAndGoes) {
  play(0, {{"HighScore", 100}});
  frames(2);
  engine::GameObject* pickup = firstWhere(*runtime, [](engine::GameObject& o) { return o.tag() == "CashPick"; });
  ASSERT_TRUE(pickup);
  // Read before the car arrives, because collecting may free the pickup.
  const int value = pickup->requireComponent<CashPickup>().Reward;
  placeCar(glm::vec3(pickup->position().x, 0.0f, pickup->position().z), 0.0f);
  frames(3);
  EXPECT_EQ(store->getInt("HighScore"), 100 + value) << "once, though chassis and sensor both went through";
  // Only the address is compared and the old pointer is never followed. Other pickups of the same
  // name may remain in the level.
  EXPECT_FALSE(runtime->find("CashPickup(Clone)") == pickup);
  // The stored balance is already right by now. The text on the display is given another 1.1 s to
  // show it.
  seconds(1.1f);
  EXPECT_EQ(gp().HighScoreText->text, std::to_string(100 + value));
}

TEST_F(PlayerCar, TheFinishCompletesOnceAndTheCarRollsOn) {
  play(0, {{"HighScore", 0}});
  frames(2);
  // The levels open their exit with the last bay; a level whose finish is open from the start
  // must still complete once.
  engine::GameObject* finishNode = nullptr;
  // Walks whole trees from the roots because the finish may still be inactive, and firstWhere
  // would pass over it.
  for (const auto& root : runtime->roots()) {
    if (!finishNode) finishNode = inTree(*root, [](engine::GameObject& o) { return o.tag() == "finish"; });
  }
  ASSERT_TRUE(finishNode);
  engine::GameObject& finish = *finishNode;
  // An object counts as active only when all its ancestors are, so the entire chain up to the root
  // is switched on.
  for (engine::GameObject* up = &finish; up; up = up->parent()) up->setActive(true);
  frames(1);
  placeCar(finish.position(), 90.0f);
  frames(3);
  EXPECT_TRUE(player().GameComplete);
  EXPECT_FALSE(car().canControl);
  EXPECT_FALSE(car().frozen()) << "it rolls on over the line";
  EXPECT_TRUE(finish.child(0).activeSelf());
  parkInCurrentBay();
  // 110 frames would fill a bay that still counted, and the 0.6 s after it would bring its
  // completion. Neither may happen once the finish has decided the level.
  frames(110);
  seconds(0.6f);
  EXPECT_FALSE(bays().ppichoo) << "a decided level is not completed twice";
  seconds(3.0f);
  EXPECT_TRUE(active("Canvas/GameComplete"));
  EXPECT_EQ(store->getInt("CurrentLevel"), 1) << "one level on, not two";
}

TEST_F(PlayerCar, TheWarningZoneSwitchesTheBeep) {
  play(0);
  frames(2);
  auto& beep = object("sensor").requireComponent<engine::AudioSource>();
  EXPECT_FALSE(beep.enabled());
  // The offset is sideways, so the car is near enough for the warning but does not touch the cone.
  // The crash flag checked below confirms it.
  placeCar(cone().position() + glm::vec3(1.2f, 0, 0), 0.0f);  // beside it, inside its warning zone
  frames(3);
  EXPECT_TRUE(beep.enabled());
  EXPECT_FALSE(player().kichoo) << "no crash";
  // Back at the start the car is clear of the zone, and leaving must switch the beep off again.
  placeCar(gp().PlayerPosition->position(), 0.0f);
  frames(3);
  EXPECT_FALSE(beep.enabled());
}

TEST_F(PlayerCar, AStoredLifeOutsideItsRangeIsNamedAndCountsAsNone) {
  // One value below the range and one above. Both must be replaced by 0 in the store as soon as
  // the level opens.
  for (int stored : {-3, 99}) {
    TearDown();
    play(0, {{"Life", stored}});
    EXPECT_TRUE(engine::log::contains("the stored \"Life\" " + std::to_string(stored) + " is outside 0 to 2"));
    EXPECT_EQ(store->getInt("Life"), 0);
    frames(2);
    engine::GameObject& checkpoint = tagged("life");
    placeCar(checkpoint.position(), 0.0f);
    frames(3);
    // Building on the bad values would give -2 or 100 here, or the limit of 2 if clamped.
    EXPECT_EQ(store->getInt("Life"), 1) << "a checkpoint builds on no lives, not on the bad value";
  }
}

TEST_F(PlayerCar, PausingWhileWaitingForTheRespawnKeepsTheCarHeldUntilResumed) {
  play(0, {{"Life", 1}});
  frames(2);
  crashIntoCone();
  gp().PauseBtn();
  // The respawn falls due during the pause. The car must then stay held, as the pause still
  // applies.
  seconds(2.2f);
  EXPECT_TRUE(car().frozen()) << "respawned but held";
  EXPECT_FALSE(car().canControl);
  gp().ResumeBtn();
  // Checked with no frame in between: resuming hands control back at once.
  EXPECT_TRUE(car().canControl);
  EXPECT_FALSE(car().frozen());
  // The only spare life went on the first crash, so this one loses the level.
  crashIntoCone();
  gp().PauseBtn();
  gp().ResumeBtn();
  EXPECT_FALSE(car().canControl) << "resuming gives no control to a car whose level is lost";
}
