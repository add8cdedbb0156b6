// The open-ground costs that guide the planner into a bay: exact where one straight run does it,
// dearer by a gear change where the car moves the wrong way, dearer again for every way a car
// cannot move (sideways, turned round), and unknown beyond the table.
#include <gtest/gtest.h>

#include "autopilot/ManoeuvreCosts.hpp"

namespace {

using namespace autopilot;

TEST(ManoeuvreCosts, CountMetresReversingAndGearChangesAsThePlannerDoes) {
  const MoveCosts costs;  // 1 a metre forwards, 1.5 in reverse, 3 to change gear
  const ManoeuvreCosts noseIn(5.0f, 1, costs), backIn(5.0f, -1, costs);
  struct Case {
    const ManoeuvreCosts* table;
    Pose at;     // relative to the bay's pose
    int moving;  // now
    float low, high;
    const char* what;
  };
  const Case cases[] = {
      {&noseIn, {0.0f, -4.0f, 0.0f}, 1, 4.0f, 4.0f, "4 m straight on"},
      {&noseIn, {0.0f, -4.0f, 0.0f}, -1, 7.0f, 7.0f, "the same, stopping a reverse first"},
      {&backIn, {0.0f, 4.0f, 0.0f}, -1, 6.0f, 6.0f, "4 m straight back in"},
      {&backIn, {0.0f, 4.0f, 0.0f}, 1, 9.0f, 9.0f, "the same, stopping first"},
      {&noseIn, {2.0f, -4.0f, 0.0f}, 1, 6.0f, 30.0f, "2 m to the side: a swerve or more"},
      {&noseIn, {0.0f, -6.0f, pi}, 1, 12.0f, 40.0f, "facing away: turned round first"},
      {&noseIn, {0.0f, 4.0f, 0.0f}, 1, 6.0f, 30.0f, "past it: back up, or round"},
  };
  for (const Case& c : cases) {
    const float got = c.table->cost(c.at, c.moving);
    EXPECT_GE(got, c.low - 0.6f) << c.what;  // a cell of the table is half a metre
    EXPECT_LE(got, c.high + 0.6f) << c.what;
  }
  // Standing, either way may start without a gear change.
  EXPECT_FLOAT_EQ(noseIn.cost({0.0f, -4.0f, 0.0f}, 0), noseIn.cost({0.0f, -4.0f, 0.0f}, 1));
  EXPECT_LT(noseIn.cost({0.0f, ManoeuvreCosts::extent + 1.0f, 0.0f}, 1), 0.0f);
  EXPECT_LT(noseIn.cost({-ManoeuvreCosts::extent - 1.0f, 0.0f, 0.0f}, 1), 0.0f);
  // Made once, then kept.
  EXPECT_EQ(&ManoeuvreCosts::of(5.0f, -1, costs), &ManoeuvreCosts::of(5.0f, -1, costs));
}

}  // namespace
