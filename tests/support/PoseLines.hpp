// The player car's places in a run's output: each "pose PlayerCar(Clone) X Y Z YAW SPEED" line
// a script of player actions printed, in order.
#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct Pose {
  double x, y, z, yaw, speed;
};

inline std::vector<Pose> playerCarPoses(const std::string& output) {
  std::vector<Pose> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("pose PlayerCar(Clone) ", 0) != 0) continue;
    std::istringstream fields(line.substr(22));
    Pose p{};
    fields >> p.x >> p.y >> p.z >> p.yaw >> p.speed;
    out.push_back(p);
  }
  return out;
}

}  // namespace testing_support
