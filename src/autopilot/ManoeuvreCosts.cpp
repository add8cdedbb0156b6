// The table of open-ground costs: a search outwards from the target pose over the planner's own
// moves taken backwards, cheapest first. Depends on the plane geometry.
#include "autopilot/ManoeuvreCosts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include <glm/geometric.hpp>

namespace autopilot {
namespace {

// Every cost of a move is a multiple of this with the usual costs, so buckets of it keep the
// search's order exact and cost no more than a push and a pop.
constexpr float bucketWidth = 0.05f;

}  // namespace

ManoeuvreCosts::ManoeuvreCosts(float turnRadius, int arriving, const MoveCosts& costs)
    : side_(static_cast<int>(std::round(2.0f * extent / cell))) {
  // The best cost found so far of each state, final once it is settled; never reached, -1.
  costs_.assign(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_) * headings * 2, std::numeric_limits<float>::max());
  std::vector<bool> settled(costs_.size());
  std::vector<Pose> poses(costs_.size());

  // The moves that end in a pose at yaw 0, as where they began, ahead (+z) and to the left (+x).
  struct Back {
    int direction;
    float ahead, left, turn, cost;
  };
  std::vector<Back> backs;
  const float kmax = 1.0f / turnRadius;
  for (int d : {1, -1}) {
    for (float k : {-kmax, -0.5f * kmax, 0.0f, 0.5f * kmax, kmax}) {
      const float ds = -static_cast<float>(d) * costs.step, turn = k * ds;
      const float left = std::abs(k) < 1e-6f ? 0.0f : (1.0f - std::cos(turn)) / k;
      const float ahead = std::abs(k) < 1e-6f ? ds : std::sin(turn) / k;
      backs.push_back({d, ahead, left, turn, costs.step * (d < 0 ? costs.reverse : 1.0f) + (k != 0.0f ? costs.steer : 0.0f)});
    }
  }

  std::vector<std::vector<int>> buckets(1);
  const auto offer = [&](int i, const Pose& p, float cost) {
    if (cost >= costs_[static_cast<std::size_t>(i)]) return;
    costs_[static_cast<std::size_t>(i)] = cost;
    poses[static_cast<std::size_t>(i)] = p;
    const auto b = static_cast<std::size_t>(std::lround(cost / bucketWidth));
    if (b >= buckets.size()) buckets.resize(b + 1);
    buckets[b].push_back(i);
  };
  offer(index(Pose{}, arriving), Pose{}, 0.0f);
  const int half = static_cast<int>(costs_.size() / 2);
  for (std::size_t b = 0; b < buckets.size(); ++b) {
    for (std::size_t n = 0; n < buckets[b].size(); ++n) {
      const auto i = static_cast<std::size_t>(buckets[b][n]);
      if (settled[i]) continue;  // from an earlier bucket
      settled[i] = true;
      const float here = costs_[i];
      const Pose p = poses[i];
      const int moving = i >= costs_.size() / 2 ? -1 : 1;
      const glm::vec2 ahead = p.forward(), left = leftOf(ahead);
      for (const Back& m : backs) {
        if (m.direction != moving) continue;
        const glm::vec2 at = p.point() + ahead * m.ahead + left * m.left;
        const Pose from{at.x, at.y, p.yaw + m.turn};
        // Arrived at `from` moving either way; the other way stops to change gear first.
        const int same = index(from, moving);
        if (same < 0) continue;
        offer(same, from, here + m.cost);
        offer(moving > 0 ? same + half : same - half, from, here + m.cost + costs.gearChange);
      }
    }
    std::vector<int>().swap(buckets[b]);
  }
  for (float& c : costs_) {
    if (c == std::numeric_limits<float>::max()) c = -1.0f;
  }
}

int ManoeuvreCosts::index(const Pose& p, int moving) const {
  const float gx = (p.x + extent) / cell, gz = (p.z + extent) / cell;
  if (gx < 0.0f || gz < 0.0f) return -1;
  const int x = static_cast<int>(gx), z = static_cast<int>(gz);  // both not negative: rounded down
  if (x >= side_ || z >= side_) return -1;
  const int h = static_cast<int>(mod2pi(p.yaw) / (2.0f * pi) * static_cast<float>(headings)) % headings;
  const int way = moving < 0 ? 1 : 0;
  return ((way * headings + h) * side_ + z) * side_ + x;
}

float ManoeuvreCosts::cost(const Pose& relative, int moving) const {
  if (moving == 0) {
    const float a = cost(relative, 1), b = cost(relative, -1);
    return a < 0.0f || b < 0.0f ? std::max(a, b) : std::min(a, b);
  }
  const int i = index(relative, moving);
  return i < 0 ? -1.0f : costs_[static_cast<std::size_t>(i)];
}

const ManoeuvreCosts& ManoeuvreCosts::of(float turnRadius, int arriving, const MoveCosts& costs) {
  static std::mutex guard;
  static std::map<std::tuple<long, int, float, float, float, float>, std::unique_ptr<ManoeuvreCosts>> made;
  const std::lock_guard<std::mutex> lock(guard);
  // Radii within a millimetre share the table of the first: a car's turning circle is measured
  // from its wheels, which the physics shifts by a hair as it drives.
  auto& table = made[{std::lround(turnRadius * 1000.0f), arriving, costs.step, costs.reverse, costs.gearChange, costs.steer}];
  if (!table) table = std::make_unique<ManoeuvreCosts>(turnRadius, arriving, costs);
  return *table;
}

}  // namespace autopilot
