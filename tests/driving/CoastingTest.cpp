// Off the gas every car slows clearly and comes to rest, forwards and in reverse, and the brake
// still stops it sooner: the built game driven headless with the on-screen pedals on Level00's
// open aisle, speeds read back with `pose`.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "support/PoseLines.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

struct Case {
  int car;
  bool reverse;
  double gasSeconds;  // enough to reach town-centre speed, 15 to 35 km/h
};

// Speeds (km/h) the script's `pose` lines print, in order.
std::vector<double> speeds(const std::string& output) {
  std::vector<double> out;
  for (const auto& p : testing_support::playerCarPoses(output)) out.push_back(p.speed);
  return out;
}

// Up the open aisle between the bay rows (or backwards down it), once coasting and once braking.
std::string script(const Case& c) {
  const char* start = c.reverse ? "teleport PlayerCar(Clone) -10 0 22 0\nclick Gear_R\nwait 0.5\n"
                                : "teleport PlayerCar(Clone) -10 0 -22 0\nwait 0.3\n";
  std::ostringstream s;
  s << "set-int UIPattern 0\nset-int CurrentLevel 0\nset-int CurrentPlayer " << c.car << "\nset-int Life 0\n"
    << "load GamePlay\nwait-scene GamePlay 3\nwait 0.3\n"
    << start << "hold Gas " << c.gasSeconds << "\npose PlayerCar(Clone)\n"
    << "wait 1\npose PlayerCar(Clone)\nwait 2\npose PlayerCar(Clone)\nwait 3\npose PlayerCar(Clone)\n"
    << "wait 2\npose PlayerCar(Clone)\n"
    << start << "hold Gas " << c.gasSeconds << "\npose PlayerCar(Clone)\n"
    << "hold Brake 1\npose PlayerCar(Clone)\nquit\n";
  return s.str();
}

}  // namespace

TEST(Coasting, OffTheGasEveryCarSlowsClearlyStandsStillAndBrakesHarder) {
  const Case cases[] = {{0, false, 2.4}, {1, false, 2.4}, {2, false, 2.4}, {3, false, 2.8}, {4, false, 1.2},
                        {0, true, 3.0},  {1, true, 3.0},  {2, true, 3.0},  {3, true, 3.0},  {4, true, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car) + (c.reverse ? " in R" : " in D"));
    testing_support::TempDir data;
    data.write("coast.txt", script(c));
    const auto run = testing_support::runCommand(std::string(CARPARK_BUILD_DIR) + "/carpark --headless --no-draw --seed 1 --data-dir '" +
                                                 data.str() + "' --script '" + data.file("coast.txt") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<double> v = speeds(run.output);
    ASSERT_EQ(v.size(), 7u) << run.output;
    const double sign = c.reverse ? -1.0 : 1.0;  // reverse speeds are negative
    const double letGo = v[0] * sign, after1 = v[1] * sign, after3 = v[2] * sign;
    ASSERT_GE(letGo, 15.0) << "the gas did not bring the car to town speed";
    ASSERT_LE(letGo, 35.0);
    EXPECT_LE(after3, 5.0) << "three seconds off the gas from " << letGo << " km/h";
    EXPECT_GE(after3, 0.0) << "coasting never drives the car the other way";
    EXPECT_LT(std::fabs(v[3]), 0.05) << "with no input it stands still";
    EXPECT_LT(std::fabs(v[4]), 0.05) << "and stays standing";
    const double brakeFrom = v[5] * sign, braked = v[6] * sign;
    EXPECT_LT(braked, brakeFrom - (letGo - after1) - 3.0)
        << "a second on the brake takes off clearly more than a second of coasting";
  }
}
