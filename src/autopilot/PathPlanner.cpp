// The hybrid A* search, its guide (walking distance and open-ground manoeuvre costs) and the
// turn-straight-turn finish. Depends on LevelMap, ManoeuvreCosts and glm.
#include "autopilot/PathPlanner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "autopilot/ManoeuvreCosts.hpp"

namespace autopilot {

namespace {

constexpr float positionCell = 0.5f;
constexpr int headings = 48;
constexpr float step = 1.0f;           // metres of one move
constexpr float checkEvery = 0.25f;    // metres between footprint checks along a move
constexpr float reversePenalty = 1.5f; // a metre in reverse costs this much
constexpr float switchPenalty = 3.0f;  // stopping to change gear
constexpr float steerPenalty = 0.05f;
constexpr MoveCosts moveCosts{step, reversePenalty, switchPenalty, steerPenalty};
constexpr float pullClear = 2.0f;      // metres from a tight start before margin is won back
constexpr float guideWeight = 1.8f;    // above 1: a little longer paths, found far sooner
constexpr float infinite = std::numeric_limits<float>::max();

// Moves a rear-axle pose `ds` metres (negative in reverse) along a circle of curvature `k`
// (positive turns left, raising the yaw).
Pose advance(const Pose& p, float ds, float k) {
  Pose q = p;
  if (std::abs(k) < 1e-6f) {
    q.x += std::sin(p.yaw) * ds;
    q.z += std::cos(p.yaw) * ds;
  } else {
    q.yaw = p.yaw + k * ds;
    q.x += (std::cos(p.yaw) - std::cos(q.yaw)) / k;
    q.z += (std::sin(q.yaw) - std::sin(p.yaw)) / k;
  }
  return q;
}

// A rear-axle pose with the sine and cosine of its yaw, so that each piece of a move works out
// one of each, exactly as `advance` would.
struct Turned {
  Pose p;
  float sin = 0.0f, cos = 1.0f;
};

Turned turned(const Pose& p) { return {p, std::sin(p.yaw), std::cos(p.yaw)}; }

Turned advance(const Turned& t, float ds, float k) {
  Turned q = t;
  if (std::abs(k) < 1e-6f) {
    q.p.x += t.sin * ds;
    q.p.z += t.cos * ds;
  } else {
    q.p.yaw = t.p.yaw + k * ds;
    q.sin = std::sin(q.p.yaw);
    q.cos = std::cos(q.p.yaw);
    q.p.x += (t.cos - q.cos) / k;
    q.p.z += (q.sin - t.sin) / k;
  }
  return q;
}

// One turn-straight-turn path between two poses of motion (the yaw the rear axle moves along).
struct Word {
  float length = infinite;
  int first = 0, second = 0;  // 1 left, -1 right
  float arc1 = 0.0f, straight = 0.0f, arc2 = 0.0f;  // radians, metres, radians
};

std::vector<Word> dubins(const Pose& from, const Pose& to, float rho) {
  std::vector<Word> words;
  for (int ss : {1, -1}) {
    for (int se : {1, -1}) {
      const glm::vec2 cs = from.point() + static_cast<float>(ss) * rho * leftOf(from.forward());
      const glm::vec2 ce = to.point() + static_cast<float>(se) * rho * leftOf(to.forward());
      const glm::vec2 d = ce - cs;
      const float dist = glm::length(d);
      glm::vec2 u;
      float straight;
      if (ss == se) {
        if (dist < 1e-5f) {
          u = from.forward();
          straight = 0.0f;
        } else {
          u = d / dist;
          straight = dist;
        }
      } else {
        if (dist < 2.0f * rho) continue;
        straight = std::sqrt(dist * dist - 4.0f * rho * rho);
        const float c = rho * static_cast<float>(se - ss);
        const glm::vec2 dh = d / dist;
        u = (straight * dh - c * leftOf(dh)) / dist;
      }
      const float au = std::atan2(u.x, u.y);
      Word w;
      w.first = ss;
      w.second = se;
      w.arc1 = ss > 0 ? mod2pi(au - from.yaw) : mod2pi(from.yaw - au);
      w.arc2 = se > 0 ? mod2pi(to.yaw - au) : mod2pi(au - to.yaw);
      w.straight = straight;
      w.length = rho * (w.arc1 + w.arc2) + straight;
      words.push_back(w);
    }
  }
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.length < b.length; });
  return words;
}

// Walks a word from `from` in steps of about `spacing` metres, handing each motion pose to
// `visit` until it answers false; true when the whole word was walked.
template <class Visit>
bool walk(const Pose& from, const Word& w, float rho, float spacing, Visit&& visit) {
  Pose p = from;
  const float pieces[3][2] = {{rho * w.arc1, static_cast<float>(w.first) / rho}, {w.straight, 0.0f},
                              {rho * w.arc2, static_cast<float>(w.second) / rho}};
  for (const auto& piece : pieces) {
    const int n = static_cast<int>(std::ceil(piece[0] / spacing));
    for (int i = 0; i < n; ++i) {
      p = advance(p, piece[0] / static_cast<float>(n), piece[1]);
      if (!visit(p)) return false;
    }
  }
  return true;
}

}  // namespace

struct PathPlanner::Node {
  Pose rear;
  float g = 0.0f, f = 0.0f;
  int parent = -1;
  int direction = 1;
  float curvature = 0.0f;
  long long key = 0;  // of its cell in the search
  float away = 0.0f;  // the walking distance to the bay, weighted as in `f`
};

int Plan::reverseMoves() const {
  return static_cast<int>(std::count_if(segments.begin(), segments.end(), [](const Segment& s) { return s.direction < 0; }));
}

PathPlanner::PathPlanner(const LevelMap& map, const CarShape& car) : map_(map), car_(car) {
  origin_ = map.low() - glm::vec2(2.0f);
  const glm::vec2 size = map.high() - map.low() + glm::vec2(4.0f);
  width_ = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
  depth_ = std::max(1, static_cast<int>(std::ceil(size.y / cell)));
  blocked_.assign(static_cast<std::size_t>(width_ * depth_), 0);
  // A car's middle stands at least half its width from everything: a guide that never
  // overestimates, since the car may pass anything side on.
  const float clearance = car_.halfWidth - 0.1f;
  for (const auto& o : map.obstacles()) {
    const glm::vec2 lo = (o.rect.low() - clearance - origin_) / cell, hi = (o.rect.high() + clearance - origin_) / cell;
    for (int z = std::max(0, static_cast<int>(lo.y)); z <= std::min(depth_ - 1, static_cast<int>(hi.y)); ++z) {
      for (int x = std::max(0, static_cast<int>(lo.x)); x <= std::min(width_ - 1, static_cast<int>(hi.x)); ++x) {
        const glm::vec2 c = origin_ + (glm::vec2(static_cast<float>(x), static_cast<float>(z)) + 0.5f) * cell;
        if (o.rect.distance(c) < clearance) blocked_[static_cast<std::size_t>(z * width_ + x)] = 1;
      }
    }
  }
}

// Whether the car stands lined up with a bay, in it or pulling straight in or out of it.
// Room to spare on the way, for the follower's small errors where a car swings; lined up with
// the bay, or with the one it leaves, between parked cars, only what the bays leave. In between,
// the more the car is turned from the bay's line, the more room: a small error of heading then
// swings a corner further.
float PathPlanner::marginNear(const Pose& centre, const Pose& bay) const {
  const glm::vec2 d = centre.point() - bay.point();
  const glm::vec2& axis = axisOf(bay.yaw);
  // Most poses are nowhere near the bay: the place first, the sine only for those that are.
  if (std::abs(glm::dot(d, leftOf(axis))) >= 0.6f || std::abs(glm::dot(d, axis)) >= 2.0f * car_.halfLength + 1.0f) return margin;
  const float turned = std::abs(std::sin(centre.yaw - bay.yaw)) / 0.25f;
  if (turned >= 1.0f) return margin;
  return bayMargin + (margin - bayMargin) * turned;
}

const glm::vec2& PathPlanner::axisOf(float yaw) const {
  for (const Axis& a : axes_) {
    if (a.yaw == yaw) return a.forward;
  }
  axes_[1] = axes_[0];
  axes_[0] = {yaw, Pose{0.0f, 0.0f, yaw}.forward()};
  return axes_[0].forward;
}

float PathPlanner::marginAt(const Pose& centre, const Pose& goal) const {
  float m = std::min(marginNear(centre, goal), marginNear(centre, start_));
  if (startRoom_ < m) {
    // Leaving a tight start: no more room asked than it has while it pulls clear (the corners
    // swing out in a turn), and more with each metre beyond.
    const float away = glm::length(centre.point() - start_.point());
    m = std::min(m, std::max(startRoom_, 0.0f) + roomGrowth * std::max(away - pullClear, 0.0f));
  }
  return m;
}

bool PathPlanner::clear(const Pose& centre, const glm::vec2& forward, const Pose& goal) const {
  // Touching something at the start: the first half metre away from it goes unchecked.
  if (startRoom_ < 0.0f && glm::length(centre.point() - start_.point()) < 0.5f) return true;
  return !map_.blocked(car_.footprintAt(centre, forward), marginAt(centre, goal));
}

float PathPlanner::roomAt(const Pose& centre) const {
  const Rect r = car_.footprintAt(centre);
  if (!map_.blocked(r, margin)) return margin;
  if (map_.blocked(r, 0.0f)) return -1.0f;
  float lo = 0.0f, hi = margin;
  for (int i = 0; i < 7; ++i) {
    const float mid = 0.5f * (lo + hi);
    (map_.blocked(r, mid) ? hi : lo) = mid;
  }
  return lo;
}

// Distances from every cell to `to` round the blocked cells, 8 neighbours a cell.
std::vector<float> PathPlanner::walkingDistances(const glm::vec2& to) const {
  std::vector<float> dist(blocked_.size(), infinite);
  const int tx = static_cast<int>((to.x - origin_.x) / cell), tz = static_cast<int>((to.y - origin_.y) / cell);
  if (tx < 0 || tz < 0 || tx >= width_ || tz >= depth_) return dist;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[static_cast<std::size_t>(tz * width_ + tx)] = 0.0f;
  open.push({0.0f, tz * width_ + tx});
  const float diag = cell * 1.41421356f;
  while (!open.empty()) {
    const auto [d, c] = open.top();
    open.pop();
    if (d > dist[static_cast<std::size_t>(c)]) continue;
    const int x = c % width_, z = c / width_;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const int nx = x + dx, nz = z + dz;
        if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
        const int n = nz * width_ + nx;
        // The bay itself lies between parked cars: the cells round the goal are never blocked.
        if (blocked_[static_cast<std::size_t>(n)] && d > 4.0f) continue;
        const float nd = d + (dx && dz ? diag : cell);
        if (nd < dist[static_cast<std::size_t>(n)]) {
          dist[static_cast<std::size_t>(n)] = nd;
          open.push({nd, n});
        }
      }
    }
  }
  return dist;
}

// Tries to join `rear` to one way into the bay: a turn-straight-turn path to a pose on the bay's
// axis, then straight in. The path becomes (direction, centre poses).
bool PathPlanner::finish(const Pose& rear, const End& end, std::vector<std::pair<int, std::vector<Pose>>>& out) const {
  const int direction = end.reverse ? -1 : 1;
  const float back = end.reverse ? pi : 0.0f;
  const Pose goalRear = car_.rearOf(end.pose);
  const glm::vec2 travel = autopilot::direction(goalRear.yaw + back);
  const auto toCentre = [&](const Pose& motion) { return car_.centreOf({motion.x, motion.z, motion.yaw - back}); };
  const Pose startMotion{rear.x, rear.z, rear.yaw + back};
  for (float approach : end.approaches) {
    const Pose onAxis{goalRear.x - travel.x * approach, goalRear.z - travel.y * approach, goalRear.yaw + back};
    for (const Word& w : dubins(startMotion, onAxis, car_.turnRadius)) {
      if (w.length > 60.0f) break;
      // Coarse first: most paths that fail, fail early and anywhere; then every 0.2 m.
      if (!walk(startMotion, w, car_.turnRadius, 0.8f, [&](const Pose& m) { return clear(toCentre(m), end.pose); })) continue;
      std::vector<Pose> poses;
      if (!walk(startMotion, w, car_.turnRadius, spacing, [&](const Pose& m) {
            poses.push_back(toCentre(m));
            return poses.size() % 2 == 1 || clear(poses.back(), end.pose);
          })) {
        continue;
      }
      Pose m = onAxis;  // the straight in was found clear when the plan began
      const int n = static_cast<int>(std::ceil(approach / spacing));
      for (int i = 0; i < n; ++i) {
        m = advance(m, approach / static_cast<float>(n), 0.0f);
        poses.push_back(toCentre(m));
      }
      out.push_back({direction, std::move(poses)});
      return true;
    }
  }
  return false;
}

Plan PathPlanner::plan(const Pose& start, const Goal& goal) const {
  Plan result;
  start_ = start;
  startRoom_ = roomAt(start);
  const Pose startRear = car_.rearOf(start);
  const std::vector<float> walk = walkingDistances(goal.pose.point());
  // The ways in: as asked, and nose first or backed in alike where the bay asks for neither. For
  // each, the straight runs into the bay that are clear, longest first: the follower lines the
  // car up best on a long straight.
  std::vector<End> ends;
  for (int way = 0; way < (goal.eitherWay ? 2 : 1); ++way) {
    End end;
    end.reverse = goal.reverse != (way == 1);
    end.pose = goal.pose;
    if (way == 1) end.pose.yaw += pi;
    const glm::vec2 travel = autopilot::direction(end.pose.yaw + (end.reverse ? pi : 0.0f));
    for (float approach : {6.0f, 4.5f, 3.0f, 1.5f, 0.0f}) {
      bool ok = true;
      for (float s = 0.0f; s <= approach && ok; s += 0.2f) {
        ok = clear({end.pose.x - travel.x * s, end.pose.z - travel.y * s, end.pose.yaw}, goal.pose);
      }
      if (ok) end.approaches.push_back(approach);
    }
    ends.push_back(std::move(end));
  }
  // How far a pose is from the bay: the walk round the obstacles, and what more it takes to come
  // in lined up than a straight line on open ground would. Beyond the table of those costs, as at
  // its edge in the same direction and heading, so that the guide does not leap there.
  struct Target {
    const ManoeuvreCosts* costs;
    Pose rear;
  };
  std::vector<Target> targets;
  for (const End& end : ends) {
    const Pose rear = car_.rearOf(end.pose);
    targets.push_back({&ManoeuvreCosts::of(car_.turnRadius, end.reverse ? -1 : 1, moveCosts), rear});
  }
  const auto guide = [&](const Turned& t, int moving) {
    const Pose& rear = t.p;
    const Pose c{rear.x + t.sin * car_.rearAxle, rear.z + t.cos * car_.rearAxle, rear.yaw};
    const float straight = glm::length(c.point() - goal.pose.point());
    const int x = static_cast<int>((c.x - origin_.x) / cell), z = static_cast<int>((c.z - origin_.y) / cell);
    float w = 0.0f;
    if (x >= 0 && z >= 0 && x < width_ && z < depth_) {
      w = walk[static_cast<std::size_t>(z * width_ + x)];
      if (w == infinite) w = 0.0f;
    }
    float extra = infinite;
    for (const Target& target : targets) {
      const glm::vec2 d = rear.point() - target.rear.point(), ahead = target.rear.forward();
      glm::vec2 relative(glm::dot(d, leftOf(ahead)), glm::dot(d, ahead));
      const float edge = ManoeuvreCosts::extent - 0.01f, out = std::max(std::abs(relative.x), std::abs(relative.y));
      if (out > edge) relative *= edge / out;
      const float cost = target.costs->cost({relative.x, relative.y, rear.yaw - target.rear.yaw}, moving);
      if (cost >= 0.0f) extra = std::min(extra, std::max(0.0f, cost - glm::length(relative)));
    }
    return std::pair{std::max(straight, w), extra == infinite ? 0.0f : extra};
  };
  const auto keyOf = [](const Pose& p) {
    const auto ix = static_cast<long long>(std::floor(p.x / positionCell)) + 100000;
    const auto iz = static_cast<long long>(std::floor(p.z / positionCell)) + 100000;
    const auto ih = static_cast<long long>(std::floor(mod2pi(p.yaw) / (2.0f * pi) * headings)) % headings;
    return (ix * 400000 + iz) * headings + ih;
  };

  std::vector<Node> nodes;
  const auto [startBase, startExtra] = guide(turned(startRear), 0);
  nodes.push_back({startRear, 0.0f, guideWeight * (startBase + startExtra), -1, 1, 0.0f, keyOf(startRear), guideWeight * startBase});
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  open.push({nodes[0].f, 0});
  std::unordered_map<long long, float> best;
  best.reserve(static_cast<std::size_t>(maxExpansions));
  best[nodes[0].key] = 0.0f;
  const float kmax = 1.0f / car_.turnRadius;
  const float curvatures[] = {-kmax, -0.5f * kmax, 0.0f, 0.5f * kmax, kmax};
  int closest = 0;
  float closestGuide = nodes[0].away;
  std::vector<std::pair<int, std::vector<Pose>>> tail;
  int reached = -1;

  while (!open.empty() && result.expansions < maxExpansions) {
    const auto [f, index] = open.top();
    open.pop();
    const Node node = nodes[static_cast<std::size_t>(index)];
    if (node.g > best.find(node.key)->second + 1e-4f) continue;
    ++result.expansions;
    const float h = node.away;
    if (h < closestGuide) {
      closestGuide = h;
      closest = index;
    }
    // Near the bay, or every so often further out, try the direct finish.
    if (h < 6.0f || (h < 20.0f && result.expansions % 4 == 1) || result.expansions % 32 == 1) {
      for (const End& end : ends) {
        if (finish(node.rear, end, tail)) break;
      }
      if (!tail.empty()) {
        reached = index;
        break;
      }
    }
    const Turned from = turned(node.rear);
    for (int d : {1, -1}) {
      for (float k : curvatures) {
        Turned t = from;
        bool ok = true;
        const int pieces = static_cast<int>(step / checkEvery);
        for (int i = 0; i < pieces && ok; ++i) {
          t = advance(t, static_cast<float>(d) * checkEvery, k);
          ok = clear({t.p.x + t.sin * car_.rearAxle, t.p.z + t.cos * car_.rearAxle, t.p.yaw}, {t.sin, t.cos}, goal.pose);
        }
        if (!ok) continue;
        const float g = node.g + step * (d < 0 ? reversePenalty : 1.0f) + (d != node.direction && index != 0 ? switchPenalty : 0.0f) +
                        (k != 0.0f ? steerPenalty : 0.0f);
        const long long key = keyOf(t.p);
        auto it = best.find(key);
        if (it != best.end() && it->second <= g) continue;
        best[key] = g;
        const auto [base, extra] = guide(t, d);
        nodes.push_back({t.p, g, g + guideWeight * (base + extra), index, d, k, key, guideWeight * base});
        open.push({nodes.back().f, static_cast<int>(nodes.size() - 1)});
      }
    }
  }

  if (reached < 0) {
    const Node& c = nodes[static_cast<std::size_t>(closest)];
    const glm::vec2 at = c.rear.point() + c.rear.forward() * car_.rearAxle;
    const Obstacle* o = map_.nearest(at);
    char text[256];
    std::snprintf(text, sizeof text, "no path to %s: blocked at %.1f, %.1f%s%s (%d moves tried)", goal.name.c_str(),
                  static_cast<double>(at.x), static_cast<double>(at.y), o ? " by " : "", o ? o->path.c_str() : "",
                  result.expansions);
    result.reason = text;
    return result;
  }

  // The moves from the start to the node that finished, re-traced finely, then the finish.
  std::vector<int> chain;
  for (int i = reached; i > 0; i = nodes[static_cast<std::size_t>(i)].parent) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  const auto add = [&](int direction, const Pose& centre) {
    if (result.segments.empty() || result.segments.back().direction != direction) {
      result.segments.push_back({direction, {}, {}});
    }
    result.segments.back().poses.push_back(centre);
  };
  for (int i : chain) {
    const Node& n = nodes[static_cast<std::size_t>(i)];
    Pose p = nodes[static_cast<std::size_t>(n.parent)].rear;
    const int pieces = static_cast<int>(std::round(step / spacing));
    for (int j = 0; j < pieces; ++j) {
      p = advance(p, static_cast<float>(n.direction) * step / static_cast<float>(pieces), n.curvature);
      add(n.direction, car_.centreOf(p));
    }
  }
  for (auto& [direction, poses] : tail) {
    for (const Pose& c : poses) add(direction, c);
  }
  for (Segment& s : result.segments) {
    result.length += spacing * static_cast<float>(s.poses.size());
    for (const Pose& p : s.poses) s.room.push_back(std::max(marginAt(p, goal.pose), 0.0f));
  }
  result.found = true;
  return result;
}

}  // namespace autopilot
