// Parking bays on the real levels: the gauge, the coins, the next bay and the completion.
#include "LevelPlay.hpp"
#include "engine/core/Log.hpp"

using namespace driving_test;

// Full path of the simplest level, which has one bay: fill the gauge, get the bay's coins, then
// the completion and its delayed panel. HighScore starts at 7 so that the sums prove coins are
// added to what was there: 7 + 20 = 27, then 27 + 200 = 227.
TEST_F(LevelPlay, HeldSquareInTheBayTheGaugeFillsIn101FramesAndTheOnlyBayCompletesTheLevel) {
  play(0, {{"HighScore", 7}, {"LockLevels", 0}});
  parkInCurrentBay();
  ASSERT_TRUE(until([&] { return gauge() > 0.0f; }, 3)) << "the sensor reaches the four markers";
  // The frame that first lifted the gauge already counts as one. A hundred additions of 0.01f stop
  // just short of 1, so one more is needed. The cap of 200 turns a gauge that never fills into a
  // wrong count instead of an endless loop.
  int filling = 1;
  while (gauge() < 1.0f && filling < 200) {
    frames(1);
    ++filling;
  }
  EXPECT_EQ(filling, 101) << "0.01 a step in single precision reaches 1 on the 101st";
  EXPECT_TRUE(object("TotalParkings").child(0).child(0).activeSelf()) << "the bay shows it is filled";
  EXPECT_TRUE(gp().ParkingPointImages->child(0).child(0).activeSelf()) << "its mark on the display is done";
  seconds(0.5f);
  EXPECT_EQ(store->getInt("HighScore"), 27) << "20 for the bay";
  EXPECT_TRUE(engine::log::contains("else is running"));
  EXPECT_TRUE(car().frozen());
  EXPECT_FALSE(car().canControl);
  EXPECT_TRUE(playing("FinishSound"));
  EXPECT_FLOAT_EQ(gauge(), 0.0f);
  // Together with the half second above this is 3.4 s after the gauge was full, and the panel must
  // still be missing; 0.2 s later it must be there.
  seconds(2.9f);
  EXPECT_FALSE(active("Canvas/GameComplete"));
  seconds(0.2f);
  EXPECT_TRUE(active("Canvas/GameComplete")) << "3 s after the completion";
  EXPECT_TRUE(active("Canvas/rateuspanel"));
  EXPECT_EQ(store->getInt("HighScore"), 227) << "and 200 for the level";
  EXPECT_EQ(store->getInt("CurrentLevel"), 1);
  EXPECT_EQ(store->getInt("LockLevels"), 1);
  EXPECT_EQ(store->getInt("LastLevel"), 1);
  EXPECT_TRUE(engine::log::contains("Prog:: Complete:Level00"));
}

// Every pass uses child(0), because a filled bay leaves TotalParkings and the next one moves up to
// its place. The display marks stay, so those are indexed by bay.
TEST_F(LevelPlay, ThreeBaysInTurnEachPayAndShowTheNextASecondAfterTheLastIsGone) {
  play(12, {{"HighScore", 0}});  // three bays, each parked nose first
  for (int bay = 0; bay < 3; ++bay) {
    parkInCurrentBay();
    // 101 frames fill the gauge; the rest is slack for the sensor to reach the markers.
    ASSERT_TRUE(until([&] { return bays().halted; }, 110)) << "bay " << bay;
    EXPECT_TRUE(gp().ParkingPointImages->child(bay).child(0).activeSelf()) << "done marks in bay order";
    seconds(0.5f);
    EXPECT_EQ(store->getInt("HighScore"), 20 * (bay + 1));
    // No bay follows the third, so the checks on the next one would have nothing to look at.
    if (bay == 2) break;
    // Logged as 3 after the first bay and 2 after the second, so the number still includes the bay
    // just filled.
    EXPECT_TRUE(engine::log::contains(std::to_string(3 - bay) + " Parking Counter"));
    frames(1);
    EXPECT_FALSE(object("TotalParkings").child(0).activeSelf()) << "the next bay waits a second";
    seconds(1.0f);
    EXPECT_TRUE(object("TotalParkings").child(0).activeSelf());
    EXPECT_EQ(object("TotalParkings").childCount(), static_cast<std::size_t>(2 - bay));
  }
  EXPECT_TRUE(bays().ppichoo);
  seconds(3.1f);
  EXPECT_TRUE(active("Canvas/GameComplete"));
  EXPECT_EQ(store->getInt("HighScore"), 260);
}

TEST_F(LevelPlay, LeavingAMarkerEmptiesTheGaugeAndTwoMarkersFillNothing) {
  play(0);
  parkInCurrentBay();
  frames(40);
  EXPECT_GT(gauge(), 0.3f);
  engine::GameObject& bay = object("TotalParkings").child(0);
  // The offset is in the bay's own axes, so it is turned by the bay's rotation before it is added
  // to the position.
  placeCar(bay.position() + bay.rotation() * glm::vec3(0, 0, -2.2f), 0.0f);  // the back markers only
  frames(3);
  EXPECT_FLOAT_EQ(gauge(), 0.0f);
  // Long enough to show about 0.6 if two markers were sufficient.
  frames(60);
  EXPECT_FLOAT_EQ(gauge(), 0.0f);
  parkInCurrentBay();
  // Thirty steps of 0.01 give at most about 0.30. A gauge that had gone on from its earlier value
  // of more than 0.3 would break the upper limit below.
  frames(30);
  EXPECT_GT(gauge(), 0.2f) << "back in the bay it fills again from empty";
  EXPECT_LT(gauge(), 0.32f);
}

TEST_F(LevelPlay, APausedLevelParksNothing) {
  play(0);
  parkInCurrentBay();
  frames(20);
  const float before = gauge();
  gp().PauseBtn();
  // More frames than a whole filling takes, so a gauge that ignored the pause could not go
  // unnoticed.
  frames(120);
  EXPECT_FLOAT_EQ(gauge(), before);
  gp().ResumeBtn();
  // Ten frames from empty would reach only about 0.1, less than the twenty before the pause gave,
  // so passing the old value shows that the gauge was kept.
  frames(10);
  EXPECT_GT(gauge(), before);
}

TEST_F(LevelPlay, ReloadingDuringTheCompletionDelayPaysOnce) {
  play(0, {{"HighScore", 0}});
  parkInCurrentBay();
  // Stops once the bay is paid but before the 3 s delay has run out, which is the moment the
  // restart has to hit.
  ASSERT_TRUE(until([&] { return bays().ppichoo; }, 160));
  EXPECT_EQ(store->getInt("HighScore"), 20);
  gp().Restartbtn();
  frames(1);
  // Outlasts the 3 s delay. A completion surviving the reload would add 200 and leave 220 in the
  // store.
  seconds(4.0f);
  EXPECT_EQ(store->getInt("HighScore"), 20) << "the left scene's completion never fires into the new one";
  EXPECT_EQ(store->getInt("CurrentLevel"), 0);
  EXPECT_FALSE(active("Canvas/GameComplete"));
}

TEST_F(LevelPlay, ALostLevelParksNoMore) {
  play(0);
  bays().stopForFailure();
  parkInCurrentBay();
  // Past the 101 frames that would fill the gauge on a level still being played.
  frames(120);
  EXPECT_FLOAT_EQ(gauge(), 0.0f);
  EXPECT_FALSE(bays().ppichoo);
}

// Level 18 asks for every bay to be reversed into: nose first, the bay glows red and parks
// nothing; the same place nose out fills it as any bay, and the glow has its own colour again.
TEST_F(LevelPlay, ABayMarkedForReversingCountsOnlyWithTheNosePointingOut) {
  play(18);
  engine::GameObject& bay = object("TotalParkings").child(0);
  ASSERT_NE(bay.findChild("ReverseMark"), nullptr);
  auto& glow = bay.requireChild("Glow").requireComponent<engine::MeshRenderer>();
  // Copied before the car arrives, since the same material is read again for the warning and for
  // the restored colour.
  const glm::vec4 own = glow.material().getColor("_Color").value();
  car().Respawn(bay.position(), bay.rotation());  // driven in forwards
  frames(90);
  EXPECT_FLOAT_EQ(gauge(), 0.0f);
  EXPECT_FALSE(bays().halted);
  const glm::vec4 warned = glow.material().getColor("_Color").value();
  EXPECT_GT(warned.r, 0.9f);
  EXPECT_LT(warned.g, 0.3f) << "red while the car stands the wrong way round";

  // The half turn is multiplied on the right, so it is about the bay's own upright axis: same
  // spot, nose the other way.
  car().Respawn(bay.position(), bay.rotation() * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  ASSERT_TRUE(until([&] { return bays().halted; }, 130)) << "backed in, the bay fills";
  // Read in the frame in which the bay is filled, while it still exists; it is removed later, and
  // glow refers to a component inside it.
  EXPECT_EQ(glow.material().getColor("_Color").value(), own);
}
