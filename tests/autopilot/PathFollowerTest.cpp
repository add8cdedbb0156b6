// The follower keeps to the room the plan kept: a car as far off its path as it may be in the open
// drives on there, but the same distance off beside a parked car (where the plan kept 0.06 m) is
// off its path and asks for a new plan.
#include <gtest/gtest.h>

#include "autopilot/PathFollower.hpp"

namespace {

using namespace autopilot;

struct StrayCase {
  const char* what;
  float room;    // what the plan kept along its way
  float offset;  // metres to the side the car stands
  PathFollower::State expected;
};

}  // namespace

TEST(PathFollower, PlansAgainOnceTheCarStraysBeyondTheRoomThePlanKept) {
  const StrayCase cases[] = {
      {"on its path beside a parked car", 0.06f, 0.0f, PathFollower::State::Driving},
      {"within its own small error beside a parked car", 0.06f, 0.1f, PathFollower::State::Driving},
      {"0.2 m off beside a parked car", 0.06f, 0.2f, PathFollower::State::OffPath},
      {"0.2 m off in the open", 0.3f, 0.2f, PathFollower::State::Driving},
      {"0.5 m off in the open", 0.3f, 0.5f, PathFollower::State::OffPath},
  };
  CarShape car;
  for (const StrayCase& c : cases) {
    SCOPED_TRACE(c.what);
    Plan plan = PathFollower::straight({0.0f, 0.0f, 0.0f}, 1, 10.0f);
    plan.segments[0].room.assign(plan.segments[0].poses.size(), c.room);
    PathFollower follower(std::move(plan), car);
    CarState state;
    state.pose = {c.offset, 0.5f, 0.0f};  // facing along the path, to its side
    state.speed = 1.0f;
    follower.step(state);
    EXPECT_EQ(follower.state(), c.expected) << "offset " << follower.offset();
  }
}
