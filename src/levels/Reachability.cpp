// Grid marking and flood fill from the start. Depends on LevelTree, ContentChecks (bay centres), glm.
#include "levels/Reachability.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include <glm/geometric.hpp>

#include "levels/ContentChecks.hpp"

namespace levels {
namespace {

constexpr int maxCells = 1000;  // a side: 500 m, far beyond any lot

// The cell along one axis of a point `offset` metres from the grid's edge, held to -1 .. count:
// no float outside int's range (or not a number) is ever turned into one.
int cellAlong(float offset, int count) {
  const float cell = std::floor(offset / gridCell);
  // The negated test also catches a value that is not a number, since any such comparison is
  // false: -0.1 m and NaN both give -1, while 1.3 m gives cell 2.
  if (!(cell >= 0.0f)) return -1;
  if (cell >= static_cast<float>(count)) return count;
  return static_cast<int>(cell);
}

// A trigger counts only on a node tagged "GO", and then at any height. A solid must reach into the
// open band from 0.2 to 1.5 m: a kerb topping out at exactly 0.2 m blocks nothing.
bool blocks(const Node& node, const Shape& shape) {
  if (shape.trigger) return node.tag == "GO";
  return shape.aabbMax().y > blockLow && shape.aabbMin().y < blockHigh;
}

// Bays go in first, in child order, because checkReachability takes the front entry as the first
// bay when it tests which way the start faces.
std::vector<ReachGrid::Target> places(const Level& level) {
  std::vector<ReachGrid::Target> out;
  const auto node = [&](int i) -> const Node& { return level.nodes[static_cast<std::size_t>(i)]; };
  const auto centreOf = [](const Node& n) {
    for (const Shape& s : n.shapes) {
      if (s.trigger) return s.centre;
    }
    return n.position;
  };
  const auto groups = level.named("TotalParkings");
  if (!groups.empty()) {
    for (int bay : node(groups.front()).children) out.push_back({node(bay).path, bayCentre(level, bay), 'B'});
  }
  for (int i : level.tagged("life")) {
    out.push_back({node(i).path, centreOf(node(i)), 'L'});
    if (!node(i).children.empty()) {
      const Node& respawn = node(node(i).children.front());
      out.push_back({respawn.path, respawn.position, 'R'});
    }
  }
  for (int i : level.tagged("finish")) out.push_back({node(i).path, centreOf(node(i)), 'F'});
  const auto spawns = level.named("CashSpawnPoints");
  if (!spawns.empty()) {
    for (int i : node(spawns.front()).children) out.push_back({node(i).path, node(i).position, 'C'});
  }
  return out;
}

void mark(ReachGrid& grid, const Level& level) {
  for (std::size_t n = 0; n < level.nodes.size(); ++n) {
    for (const Shape& shape : level.nodes[n].shapes) {
      if (!blocks(level.nodes[n], shape)) continue;
      // The grown bounds only limit which cells are visited; groundDistance below decides, so a
      // turned box does not mark the empty corners of its bounds.
      const glm::vec3 lo = shape.aabbMin() - carHalfWidth, hi = shape.aabbMax() + carHalfWidth;
      // The clamps keep the indices on the grid. A shape wholly left of it gives x1 = -1 and one
      // wholly right gives x0 = width, so the loop body never runs.
      const int x0 = std::max(0, cellAlong(lo.x - grid.minX, grid.width));
      const int x1 = std::min(grid.width - 1, cellAlong(hi.x - grid.minX, grid.width));
      const int z0 = std::max(0, cellAlong(lo.z - grid.minZ, grid.depth));
      const int z1 = std::min(grid.depth - 1, cellAlong(hi.z - grid.minZ, grid.depth));
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
          const std::size_t c = static_cast<std::size_t>(z) * static_cast<std::size_t>(grid.width) + static_cast<std::size_t>(x);
          // The first node to block a cell keeps it, and is the one a problem names.
          if (grid.blocker[c] >= 0) continue;
          const float cx = grid.minX + (static_cast<float>(x) + 0.5f) * gridCell;
          const float cz = grid.minZ + (static_cast<float>(z) + 0.5f) * gridCell;
          if (shape.groundDistance(cx, cz) > carHalfWidth) continue;
          grid.blocker[c] = static_cast<int>(n);
          grid.kind[c] = shape.trigger ? ReachGrid::OutOfBounds : ReachGrid::Solid;
        }
      }
    }
  }
}

// Breadth-first from `from`, which the caller has checked to be on the grid and unblocked. Cells
// are flagged when queued, not when taken out, so each enters the queue at most once.
void fill(ReachGrid& grid, int from) {
  std::deque<int> open{from};
  grid.reached[static_cast<std::size_t>(from)] = 1;
  while (!open.empty()) {
    const int c = open.front();
    open.pop_front();
    const int x = c % grid.width, z = c / grid.width;
    // Sides only, no diagonals: the fill cannot slip between two blocked cells that touch at a
    // corner.
    const int next[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
    for (const auto& n : next) {
      // Must come before the index is formed: x = -1 would otherwise land on the last cell of the
      // row before.
      if (n[0] < 0 || n[1] < 0 || n[0] >= grid.width || n[1] >= grid.depth) continue;
      const int d = n[1] * grid.width + n[0];
      const auto cell = static_cast<std::size_t>(d);
      if (grid.reached[cell] || grid.kind[cell] != ReachGrid::Free) continue;
      grid.reached[cell] = 1;
      open.push_back(d);
    }
  }
}

}  // namespace

int ReachGrid::cellOf(float x, float z) const {
  const int cx = cellAlong(x - minX, width);
  const int cz = cellAlong(z - minZ, depth);
  if (cx < 0 || cz < 0 || cx >= width || cz >= depth) return -1;
  return cz * width + cx;
}

void checkReachability(const Level& level, std::vector<Problem>& problems, ReachGrid* keep) {
  const auto starts = level.tagged("PlayerPos");
  if (starts.empty()) return;  // the content checks say so
  const Node& start = level.nodes[static_cast<std::size_t>(starts.front())];

  // The grid spans what can stop the car and every place it must reach; open ground beyond
  // them (the lawn under the whole level) adds nothing.
  ReachGrid grid;
  grid.targets = places(level);
  glm::vec2 lo(start.position.x, start.position.z), hi = lo;
  for (const Node& n : level.nodes) {
    for (const Shape& s : n.shapes) {
      if (!blocks(n, s)) continue;
      lo = glm::min(lo, glm::vec2(s.aabbMin().x, s.aabbMin().z));
      hi = glm::max(hi, glm::vec2(s.aabbMax().x, s.aabbMax().z));
    }
  }
  for (const auto& p : grid.targets) {
    lo = glm::min(lo, glm::vec2(p.point.x, p.point.z));
    hi = glm::max(hi, glm::vec2(p.point.x, p.point.z));
  }
  // One spare cell on each side keeps edge points on the grid: a 10 m span gives 20 + 2 = 22
  // cells, and its far edge, 10.5 m from minX, falls in cell 21, the last.
  grid.minX = lo.x - gridCell;
  grid.minZ = lo.y - gridCell;
  // Sized only from spans known to fit: a span past the grid, or not a number, is refused first.
  const float spanX = hi.x - lo.x, spanZ = hi.y - lo.y;
  // 998 * 0.5 = 499 m, so with the two spare cells a side never exceeds maxCells.
  const float reach = (maxCells - 2) * gridCell;
  if (!(spanX <= reach) || !(spanZ <= reach)) {
    char spread[96];
    std::snprintf(spread, sizeof spread, "the level spreads over %g x %g m", static_cast<double>(spanX),
                  static_cast<double>(spanZ));
    problems.push_back({"", std::string(spread) + "; reachability is checked up to " +
                                std::to_string(static_cast<int>(reach)) + " m"});
    return;
  }
  grid.width = static_cast<int>(std::ceil(spanX / gridCell)) + 2;
  grid.depth = static_cast<int>(std::ceil(spanZ / gridCell)) + 2;
  const auto cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.depth);
  grid.kind.assign(cells, ReachGrid::Free);
  grid.blocker.assign(cells, -1);
  grid.reached.assign(cells, 0);
  grid.start = start.position;
  mark(grid, level);

  const auto blockerOf = [&](int cell) { return level.nodes[static_cast<std::size_t>(grid.blocker[static_cast<std::size_t>(cell)])].path; };
  // Needs no test for -1: the bounds began at the start's own position, and a start that is not a
  // number was refused with the span.
  const int from = grid.cellOf(start.position.x, start.position.z);
  // A blocked start gives this one problem; the fill and the targets are skipped, since nothing
  // could count as reached.
  if (grid.blocker[static_cast<std::size_t>(from)] >= 0) {
    problems.push_back({start.path, "a car cannot stand at the start: within " + metres(carHalfWidth) +
                                        " m of " + blockerOf(from)});
  } else {
    fill(grid, from);
    for (const auto& p : grid.targets) {
      // Blocked is tested before unreached because the fill never enters blocked cells, and naming
      // the blocker tells more.
      const int cell = grid.cellOf(p.point.x, p.point.z);
      if (cell < 0) {
        problems.push_back({p.path, "lies off the level's ground"});
      } else if (grid.blocker[static_cast<std::size_t>(cell)] >= 0) {
        problems.push_back({p.path, "a car cannot stand here: within " + metres(carHalfWidth) +
                                        " m of " + blockerOf(cell)});
      } else if (!grid.reached[static_cast<std::size_t>(cell)]) {
        problems.push_back({p.path, "not reachable from PlayerPos"});
      }
    }
  }
  if (!grid.targets.empty() && grid.targets.front().what == 'B') {
    const glm::vec3 toBay = grid.targets.front().point - start.position;
    const glm::vec3 ahead = start.forward();
    // Only the sign matters: facing (0, 1) with the bay at (3, -4) gives -4, behind the car.
    // Exactly sideways gives 0 and passes.
    if (ahead.x * toBay.x + ahead.z * toBay.z < 0.0f) problems.push_back({start.path, "faces away from the first bay"});
  }
  // Comes last because the move empties the grid; the early returns above leave `keep` untouched.
  if (keep) *keep = std::move(grid);
}

}  // namespace levels
