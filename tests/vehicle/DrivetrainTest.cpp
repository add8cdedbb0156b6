// Engine and gearbox arithmetic: torque between the curve's points, engine speed from road
// speed, the semi-automatic shift points, and the gearboxes refused.
#include <gtest/gtest.h>

#include "vehicle/Drivetrain.hpp"

using vehicle::Drivetrain;

TEST(Drivetrain, TorqueFollowsTheCurveAndHoldsBeyondItsEnds) {
  Drivetrain d;
  // Points in between lie on straight lines: 2000 is halfway from 1000 to 3000, giving (100 + 160)
  // / 2 = 130, and 4500 is halfway from 3000 to 6000, giving (160 + 120) / 2 = 140.
  d.torqueCurve = {{1000, 100}, {3000, 160}, {6000, 120}};
  struct Case {
    float rpm, torque;
  };
  const Case cases[] = {{500, 100}, {1000, 100}, {2000, 130}, {3000, 160}, {4500, 140}, {6000, 120}, {7000, 120}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(d.torqueAt(c.rpm), c.torque) << c.rpm;
}

TEST(Drivetrain, RoadForceGoesThroughTheGearAndStopsAtTheLimiter) {
  Drivetrain d;
  // A flat curve keeps engine speed out of the sums, so the force depends on throttle, ratios and
  // wheel radius alone.
  d.torqueCurve = {{800, 100}, {7000, 100}};
  d.gearRatios = {3.0f, 1.5f};
  d.reverseRatio = 2.5f;
  d.finalDrive = 4.0f;
  d.maxRPM = 6000.0f;
  // Torque times gear times final drive over radius: 100 * 3 * 4 / 0.3 = 4000. Second gear at half
  // throttle gives 1000.
  EXPECT_FLOAT_EQ(d.roadForce(1, 3000, 1.0f, 0.3f), 100 * 3.0f * 4.0f / 0.3f);
  EXPECT_FLOAT_EQ(d.roadForce(2, 3000, 0.5f, 0.3f), 0.5f * 100 * 1.5f * 4.0f / 0.3f);
  EXPECT_FLOAT_EQ(d.roadForce(-1, 3000, 1.0f, 0.3f), -100 * 2.5f * 4.0f / 0.3f) << "reverse pushes backwards";
  EXPECT_EQ(d.roadForce(0, 3000, 1.0f, 0.3f), 0.0f) << "neutral";
  // The engine speed equals maxRPM here, so the limit itself already cuts the drive.
  EXPECT_EQ(d.roadForce(1, 6000, 1.0f, 0.3f), 0.0f) << "limiter";
  // 36 km/h on wheels of 0.3 m turn 318.3 times a minute; in first that is the engine's times 12.
  EXPECT_NEAR(d.rpmFromRoad(1, 36.0f, 0.3f), 318.31f * 12.0f, 0.5f);
  // Reverse multiplies by 2.5 * 4 = 10, and a negative road speed still gives a positive engine
  // speed.
  EXPECT_NEAR(d.rpmFromRoad(-1, -36.0f, 0.3f), 318.31f * 10.0f, 0.5f);
}

TEST(Drivetrain, TheSemiAutomaticBoxShiftsAtItsPointsInForwardGearsOnly) {
  Drivetrain d;  // four gears, up at 5200, down at 2100
  struct Case {
    int gear;
    float rpm, throttle;
    int picked;
  };
  // At 5300 first gear moves up under throttle but not without it, while third at 2000 drops to
  // second even off the pedal. Reverse and neutral come back unchanged at any speed tried.
  const Case cases[] = {
      {1, 5300, 1.0f, 2}, {1, 5300, 0.0f, 1},  // no upshift off the pedal
      {4, 6000, 1.0f, 4},                      // top gear stays
      {3, 2000, 0.0f, 2}, {1, 900, 1.0f, 1},   // first stays
      {2, 3500, 1.0f, 2}, {-1, 6000, 1.0f, -1}, {0, 6000, 1.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(d.automaticGear(c.gear, c.rpm, c.throttle), c.picked) << c.gear << " " << c.rpm;
}

TEST(Drivetrain, GearboxesThatCannotWorkAreNamed) {
  struct Case {
    const char* what;
    void (*spoil)(Drivetrain&);
    const char* says;
  };
  // Each entry spoils a default gearbox in one way, so the message can be tied to that change. In
  // the last, shifting up at 5200 drops the engine to 5200 / 3.5 = 1486, below the down point of
  // 2100, so the box would want to shift straight back.
  const Case cases[] = {
      {"no curve", [](Drivetrain& d) { d.torqueCurve.clear(); }, "torqueCurve is empty"},
      {"curve backwards", [](Drivetrain& d) { d.torqueCurve = {{3000, 100}, {2000, 120}}; }, "must rise"},
      {"no gears", [](Drivetrain& d) { d.gearRatios.clear(); }, "gearRatios is empty"},
      {"a zero gear", [](Drivetrain& d) { d.gearRatios[1] = 0.0f; }, "must be positive"},
      {"limiter below idle", [](Drivetrain& d) { d.maxRPM = 500.0f; }, "maxRPM"},
      {"shift points crossed", [](Drivetrain& d) { d.shiftDownRPM = 6000.0f; }, "shiftDownRPM"},
      {"a gear too tall", [](Drivetrain& d) { d.gearRatios = {3.5f, 1.0f}; }, "gear 2 is too tall"},
  };
  // The untouched gearbox has to pass first, or the cases below could be reporting a fault in the
  // defaults.
  EXPECT_EQ(Drivetrain{}.problem(), "");
  for (const Case& c : cases) {
    Drivetrain d;
    c.spoil(d);
    // Matching a part of the message leaves the rest of its wording free to change.
    EXPECT_NE(d.problem().find(c.says), std::string::npos) << c.what << ": " << d.problem();
  }
}
