// Checks of names, tags, counts and the shapes of the volumes the car meets. Depends on LevelTree, glm.
#include "levels/ContentChecks.hpp"

#include <algorithm>

#include <glm/common.hpp>

namespace levels {
namespace {

// Each bay carries one marker of each of these tags. Checker::bays looks for them and bayCentre
// averages over them, so both must read the same list.
const char* const markerTags[] = {"P1", "P2", "P3", "P4"};

// The outline of the largest car standing there.
Shape largestCarAt(const glm::vec3& centre, const glm::quat& rotation) {
  // Width runs along the car's own x and length along its z, so the half sizes come to 0.94 x 0.5
  // x 2.3 m. The shape is only measured on the ground, where the height of an upright box does not
  // count.
  Shape car;
  car.centre = centre;
  car.rotation = rotation;
  car.half = glm::vec3(largestCarWidth, 1.0f, largestCarLength) * 0.5f;
  return car;
}

// Gives "1 bay" for one and "0 bays" or "4 bays" for any other count.
std::string plural(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One pass over one level. A check that finds a fault adds a problem and the run goes on, so the
// designer sees the faults of every group at once. It holds references to the level and the
// problem list, so both must outlive it, and the level must not change meanwhile because bays()
// keeps pointers into its shapes.
class Checker {
 public:
  Checker(const Level& level, std::vector<Problem>& problems) : level_(level), problems_(problems) {}

  // No check uses another's result; their order here only sets the order in which problems are
  // listed.
  Summary run() {
    summary_.objects = level_.nodes.size();
    if (summary_.objects > objectBudget) {
      problem("", std::to_string(summary_.objects) + " objects; keep a level under " + std::to_string(objectBudget) +
                      " so it stays cheap to draw");
    }
    bays();
    start();
    spawnPoints();
    obstacles();
    volumes();
    triggerHeights();
    return summary_;
  }

 private:
  // The index is not checked: a caller that got it from single() must rule out -1 first.
  const Node& node(int i) const { return level_.nodes[static_cast<std::size_t>(i)]; }
  // An empty path means the problem belongs to the level as a whole, and problemLine then leaves
  // the path out.
  void problem(const std::string& path, const std::string& message) { problems_.push_back({path, message}); }

  // Exactly one object of that name; reports and returns -1 otherwise.
  int single(const std::string& name) {
    const auto found = level_.named(name);
    if (found.empty()) problem("", "no object named \"" + name + "\"");
    if (found.size() > 1) problem("", std::to_string(found.size()) + " objects named \"" + name + "\"; a level has one");
    // With duplicates the first in tree order is still returned, so the caller can go on checking
    // it; -1 comes back only when there is none.
    return found.empty() ? -1 : found.front();
  }

  // Bays are the direct children of the group, and their order matters: child 0 is the one held to
  // the rule for the first bay.
  void bays() {
    const int group = single("TotalParkings");
    if (group < 0) return;
    const auto& list = node(group).children;
    summary_.bays = list.size();
    if (list.empty()) problem(node(group).path, "holds no bays");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Node& bay = node(list[i]);
      // The first bay is judged by `active`, which also needs its parents to be active. Later bays
      // are judged by their own flag alone, so one left switched on is reported even under a
      // hidden parent.
      if (i == 0 && !bay.active) problem(bay.path, "starts hidden; the first bay must start active");
      if (i > 0 && bay.activeSelf) {
        problem(bay.path, "starts active; later bays start hidden and are shown one at a time");
      }
      std::vector<const Shape*> markers;
      for (const char* tag : markerTags) {
        const auto found = level_.childrenTagged(list[i], tag);
        if (found.empty()) problem(bay.path, std::string("no marker tagged \"") + tag + "\"");
        if (found.size() > 1) {
          problem(bay.path, std::to_string(found.size()) + " markers tagged \"" + tag + "\"; a bay has one of each");
        }
        for (int m : found) {
          const auto& shapes = node(m).shapes;
          const auto trigger = std::find_if(shapes.begin(), shapes.end(), [](const Shape& s) { return s.trigger; });
          // Every duplicate is checked for a trigger, but only the first marker of a tag is
          // collected. Four entries therefore mean four different tags: P1 twice with P3 missing
          // gives three, and coverable is skipped instead of measuring half a bay.
          if (trigger == shapes.end()) problem(node(m).path, "marker has no trigger collider");
          else if (m == found.front()) markers.push_back(&*trigger);
        }
      }
      if (markers.size() == 4) coverable(bay, markers);
      clearOfBounds(list[i]);
    }
  }

  // A car parked in the middle of the bay keeps clear of every out-of-bounds volume.
  void clearOfBounds(int bay) {
    // bayCentre falls back to the bay's own position, so this works for a bay without markers too.
    const Shape car = largestCarAt(bayCentre(level_, bay), node(bay).rotation);
    for (int i : level_.tagged("GO")) {
      // A volume without colliders keeps this start value and passes here; volumes() reports it.
      float nearest = 1e9f;
      for (const Shape& s : node(i).shapes) nearest = std::min(nearest, groundGap(car, s));
      // The 5 mm of grace matches the two decimals of metres(): a gap of 0.796 m passes, where a
      // message would have complained that 0.80 m is less than 0.80 m.
      if (nearest >= bayClearOfBounds - 0.005f) continue;
      problem(node(bay).path, "a " + metres(largestCarWidth) + " x " + metres(largestCarLength) + " m car parked here stands " +
                                  metres(nearest) + " m from " + node(i).path + "; keep " + metres(bayClearOfBounds) +
                                  " m clear of out-of-bounds");
    }
  }

  // A car standing square in the bay overlaps a marker when their extents overlap along both of
  // the bay's axes; it can touch all four only if the markers' inner edges lie within its size.
  void coverable(const Node& bay, const std::vector<const Shape*>& markers) {
    // Everything is measured in the bay's own axes, so a bay turned at an angle is judged like a
    // straight one.
    const glm::quat toBay = glm::inverse(bay.rotation);
    // These end up as the highest of the markers' low edges and the lowest of their high edges.
    // With markers spanning x -1.0 to -0.7 and 0.7 to 1.0 they become 0.7 and -0.7, so the inner
    // edges lie 1.4 m apart. The start values give way to the first marker.
    glm::vec3 innerLow(-1e9f), innerHigh(1e9f);
    for (const Shape* m : markers) {
      Shape local = *m;
      local.centre = toBay * (m->centre - bay.position);
      local.rotation = toBay * m->rotation;
      innerLow = glm::max(innerLow, local.aabbMin());
      innerHigh = glm::min(innerHigh, local.aabbMax());
    }
    const glm::vec3 apart = innerLow - innerHigh;
    // Equality fails as well: a car exactly as wide as the gap would only meet the markers edge to
    // edge.
    if (apart.x >= smallestCarWidth || apart.z >= smallestCarLength) {
      problem(bay.path, "markers lie " + metres(apart.x) + " x " + metres(apart.z) + " m apart; a " +
                            metres(smallestCarWidth) + " x " + metres(smallestCarLength) +
                            " m car standing in the bay cannot touch all four");
      return;
    }
    // Half of the spare size is how far the car may shift either way. Inner edges 1.4 m apart
    // leave a 1.7 m wide car 0.15 m to each side, which is just enough.
    const float sideways = (smallestCarWidth - apart.x) / 2.0f, lengthwise = (smallestCarLength - apart.z) / 2.0f;
    if (sideways < baySlackSideways - 0.005f || lengthwise < baySlackLengthwise - 0.005f) {
      problem(bay.path, "markers leave a " + metres(smallestCarWidth) + " x " + metres(smallestCarLength) + " m car " +
                            metres(sideways) + " m to either side and " + metres(lengthwise) + " m to either end; a player needs " +
                            metres(baySlackSideways) + " and " + metres(baySlackLengthwise));
    }
  }

  void start() {
    const auto found = level_.tagged("PlayerPos");
    // With several starts only the first is measured; the duplicates are reported below.
    if (!found.empty()) clearOfGates(node(found.front()));
    if (found.empty()) problem("", "no object tagged \"PlayerPos\"");
    if (found.size() > 1) {
      std::string names;
      for (int i : found) names += (names.empty() ? "" : ", ") + node(i).path;
      problem("", std::to_string(found.size()) + " objects tagged \"PlayerPos\" (" + names + "); a level has one");
    }
  }

  // A car standing at the start touches no checkpoint or finish: it would pass one before it moved.
  void clearOfGates(const Node& start) {
    const Shape car = largestCarAt(start.position, start.rotation);
    for (const char* tag : {"life", "finish"}) {
      for (int i : level_.tagged(tag)) {
        if (!node(i).active) continue;  // the finish waits in the last bay
        for (const Shape& s : node(i).shapes) {
          // An overlap of zero is mere contact and passes. Height plays no part here;
          // triggerHeights() looks at that.
          if (!s.trigger || groundOverlap(car, s) <= 0.0f) continue;
          const bool checkpoint = std::string(tag) == "life";
          problem(start.path, "a car at the start stands in " + node(i).path + "; it would " +
                                  (checkpoint ? "pass the checkpoint" : "finish") + " before it moved");
          // One report for each gate is enough, even when the car stands in several of its
          // triggers.
          break;
        }
      }
    }
  }

  void spawnPoints() {
    const int group = single("CashSpawnPoints");
    if (group < 0) return;
    summary_.spawnPoints = node(group).children.size();
    if (summary_.spawnPoints < leastSpawnPoints) {
      problem(node(group).path, plural(summary_.spawnPoints, "spawn point", "spawn points") + "; the spawner needs at least " +
                                    std::to_string(leastSpawnPoints));
    }
  }

  // The tag "hurdle" sits on obstacles and on their warning zones alike; a solid collider is what
  // tells an obstacle from a zone. An object with no collider is reported, then left out of the
  // count.
  void obstacles() {
    for (int i : level_.tagged("hurdle")) {
      const Node& o = node(i);
      if (o.shapes.empty()) problem(o.path, "obstacle has no collider");
      if (!o.hasSolid()) continue;  // a warning zone
      ++summary_.obstacles;
      if (!o.renderer) problem(o.path, "obstacle has no mesh renderer");
      // Only a direct child counts, and it needs both the name and a trigger; a child named
      // "warning" without a trigger is treated as no zone.
      const auto warning = std::find_if(o.children.begin(), o.children.end(), [&](int c) {
        return node(c).name == "warning" && node(c).hasTrigger();
      });
      if (warning == o.children.end()) {
        problem(o.path, "obstacle has no warning zone (a child \"warning\" with a trigger collider)");
        continue;
      }
      const Node& zone = node(*warning);
      if (zone.tag != "hurdle") problem(zone.path, "warning zone is not tagged \"hurdle\"");
      if (!surrounds(zone, o)) problem(zone.path, "warning zone does not surround its obstacle");
    }
    overlappingObstacles();
  }

  // Two solid obstacles standing inside each other: a slip of the designer's, which would make
  // the physics push them apart or the car crash into a car it cannot see.
  void overlappingObstacles() {
    std::vector<int> solids;
    for (int i : level_.tagged("hurdle")) {
      if (node(i).hasSolid()) solids.push_back(i);
    }
    // Starting b after a compares each pair once: four obstacles make six comparisons.
    for (std::size_t a = 0; a < solids.size(); ++a) {
      for (std::size_t b = a + 1; b < solids.size(); ++b) {
        float deepest = 0.0f;
        for (const Shape& sa : node(solids[a]).shapes) {
          for (const Shape& sb : node(solids[b]).shapes) {
            // Only solid parts count, so warning zones may overlap freely. The measure is taken on
            // the ground, so an obstacle raised above another still counts as standing in it.
            if (!sa.trigger && !sb.trigger) deepest = std::max(deepest, groundOverlap(sa, sb));
          }
        }
        if (deepest <= obstacleOverlapAllowed) continue;
        problem(node(solids[a]).path, "overlaps " + node(solids[b]).path + " by " + metres(deepest) +
                                          " m on the ground; solid obstacles may touch but not stand inside each other");
      }
    }
  }

  // Every corner of every solid part lies inside one of the zone's triggers, clear of its sides;
  // zone and obstacle may share the ground.
  static bool surrounds(const Node& zone, const Node& obstacle) {
    // The margin is added to the zone's half sizes in the zone's own axes. The sides shrink by 5
    // cm, so a zone 1.5 m to each side must hold corners within 1.45 m; the height grows by 1 mm,
    // so a shared ground plane does not fail through rounding.
    const glm::vec3 clear(-0.05f, 0.001f, -0.05f);
    for (const Shape& solid : obstacle.shapes) {
      if (solid.trigger) continue;
      // All eight corners must lie in the same trigger. That box then holds the whole part, while
      // corners spread over two triggers could leave a gap between them. Different parts may use
      // different triggers.
      const bool inside = std::any_of(zone.shapes.begin(), zone.shapes.end(), [&](const Shape& z) {
        if (!z.trigger) return false;
        for (int corner = 0; corner < 8; ++corner) {
          // Each bit of the corner number picks one side: corner 5 has bits 1 and 4 set, which
          // gives (+1, -1, +1).
          const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
          if (!z.contains(solid.centre + solid.rotation * (sign * solid.half), clear)) return false;
        }
        return true;
      });
      if (!inside) return false;
    }
    return true;
  }

  // Hidden objects are counted and checked too, since the finish starts hidden in the last bay. A
  // missing collider and a wrong kind of collider are separate problems.
  void volumes() {
    for (int i : level_.tagged("GO")) {
      ++summary_.outOfBounds;
      const Node& v = node(i);
      if (v.shapes.empty()) problem(v.path, "out-of-bounds volume has no collider");
      if (v.hasSolid()) problem(v.path, "out-of-bounds volume is not a trigger");
    }
    for (int i : level_.tagged("life")) {
      ++summary_.checkpoints;
      const Node& c = node(i);
      if (!c.hasTrigger()) problem(c.path, "checkpoint has no trigger collider");
      if (c.hasSolid()) problem(c.path, "checkpoint has a solid collider; the car must drive through it");
      if (c.children.size() < 2) {
        problem(c.path, "checkpoint has " + plural(c.children.size(), "child", "children") +
                            "; child 0 is the respawn point and child 1 the pick-up effect");
      }
    }
    for (int i : level_.tagged("finish")) {
      ++summary_.finishes;
      const Node& f = node(i);
      if (!f.hasTrigger()) problem(f.path, "finish has no trigger collider");
      if (f.hasSolid()) problem(f.path, "finish has a solid collider; the car must drive into it");
      if (f.children.empty()) problem(f.path, "finish has no child; child 0 is the effect shown when reached");
    }
  }

  // Covers the triggers of every object, whatever its tag and whether or not it is active.
  void triggerHeights() {
    for (const Node& n : level_.nodes) {
      for (const Shape& s : n.shapes) {
        if (!s.trigger) continue;
        const float low = s.aabbMin().y, high = s.aabbMax().y;
        // The trigger passes if its height range meets the body band at all. One from 0.00 to 0.30
        // m ends below 0.35 m and is reported; one from 0.00 to 2.00 m passes.
        if (low < bodyTop && high > bodyBottom) continue;
        problem(n.path, "trigger spans y " + metres(low) + " to " + metres(high) + " m, clear of a car's body (" +
                            metres(bodyBottom) + " to " + metres(bodyTop) + " m): the car passes it unseen");
      }
    }
  }

  const Level& level_;
  std::vector<Problem>& problems_;
  Summary summary_;
};

}  // namespace

// Problems are added to the list, which is not cleared first, so a caller may collect those of
// several checks in it.
Summary checkContent(const Level& level, std::vector<Problem>& problems) { return Checker(level, problems).run(); }

std::string describe(const Summary& s) {
  return plural(s.bays, "bay", "bays") + ", " + plural(s.obstacles, "obstacle", "obstacles") + ", " +
         plural(s.outOfBounds, "out-of-bounds volume", "out-of-bounds volumes") + ", " +
         plural(s.checkpoints, "checkpoint", "checkpoints") + ", " +
         plural(s.spawnPoints, "cash spawn point", "cash spawn points") + ", " +
         plural(s.finishes, "finish", "finishes") + ", " + plural(s.objects, "object", "objects");
}

// `bay` must be a valid node index. A marker counts by the centre of its first collider, or by its
// own position when it has none, and duplicates weigh in as well. Without markers the bay's
// position is used, which also avoids dividing by zero.
glm::vec3 bayCentre(const Level& level, int bay) {
  glm::vec3 sum(0.0f);
  int count = 0;
  for (const char* tag : markerTags) {
    for (int m : level.childrenTagged(bay, tag)) {
      const Node& marker = level.nodes[static_cast<std::size_t>(m)];
      sum += marker.shapes.empty() ? marker.position : marker.shapes.front().centre;
      ++count;
    }
  }
  return count ? sum / static_cast<float>(count) : level.nodes[static_cast<std::size_t>(bay)].position;
}

}  // namespace levels
