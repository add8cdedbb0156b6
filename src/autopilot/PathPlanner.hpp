// Plans how a car gets from where it stands into a bay: a search over positions and headings
// whose moves are arcs at the car's own turning circle, forwards and in reverse (a hybrid A*),
// guided by the distance on foot round the obstacles and by what coming in lined up costs on open
// ground, and finished by the shortest turn-straight-turn path into the bay wherever one is clear.
// Every pose it passes keeps the car's footprint clear of the level's obstacles with a margin.
// Depends on LevelMap and ManoeuvreCosts.
#pragma once
#include <string>
#include <vector>

#include "autopilot/Geometry.hpp"
#include "autopilot/LevelMap.hpp"

namespace autopilot {

// What the planner knows of a car: its footprint and how it steers. Poses are of the footprint's
// middle; the rear axle lies `rearAxle` behind it and turns about a circle of `turnRadius`.
struct CarShape {
  float halfLength = 2.1f, halfWidth = 0.9f;
  float wheelbase = 2.6f;
  float rearAxle = 1.3f;
  float turnRadius = 4.5f;  // of the rear axle at the steering the follower can hold

  // Its footprint with its middle at `centre`, its length along `forward`.
  Rect footprintAt(const Pose& centre, const glm::vec2& forward) const {
    Rect r;
    r.centre = centre.point();
    r.along = forward;
    r.halfLength = halfLength;
    r.halfWidth = halfWidth;
    return r;
  }
  Rect footprintAt(const Pose& centre) const { return footprintAt(centre, centre.forward()); }
  // Its rear axle standing with the footprint's middle at `centre`, and the way back.
  Pose rearOf(const Pose& centre) const {
    return {centre.x - std::sin(centre.yaw) * rearAxle, centre.z - std::cos(centre.yaw) * rearAxle, centre.yaw};
  }
  Pose centreOf(const Pose& rear) const {
    return {rear.x + std::sin(rear.yaw) * rearAxle, rear.z + std::cos(rear.yaw) * rearAxle, rear.yaw};
  }
};

// The pose to end in: the footprint's middle on the bay's middle, facing into the bay when the
// bay is entered nose first, facing out of it when it is backed into.
struct Goal {
  Pose pose;
  bool reverse = false;
  bool eitherWay = false;  // nose first or backed in, whichever is shorter
  std::string name;
};

struct Segment {
  int direction = 1;        // 1 forwards, -1 in reverse
  std::vector<Pose> poses;  // the footprint's middle, about every `spacing` metres
  std::vector<float> room;  // at each pose, the margin the plan kept to what it passes
};

struct Plan {
  bool found = false;
  std::vector<Segment> segments;
  std::string reason;  // why not, when not found
  int expansions = 0;
  float length = 0.0f;
  int reverseMoves() const;
};

class PathPlanner {
 public:
  static constexpr float spacing = 0.1f;

  PathPlanner(const LevelMap& map, const CarShape& car);
  Plan plan(const Pose& start, const Goal& goal) const;

  float margin = 0.3f;      // kept between the footprint and what it must not touch
  float bayMargin = 0.06f;  // the same lined up with the bay, between its neighbours, rising to
                            // `margin` as the car turns from the bay's line
  float roomGrowth = 0.25f; // metres of margin won back for each metre away from a tight start
  int maxExpansions = 60000;

 private:
  struct Node;
  struct End {  // one way into the bay
    Pose pose;
    bool reverse = false;
    std::vector<float> approaches;
  };
  float marginNear(const Pose& centre, const Pose& bay) const;
  float marginAt(const Pose& centre, const Pose& goal) const;
  bool clear(const Pose& centre, const glm::vec2& forward, const Pose& goal) const;
  bool clear(const Pose& centre, const Pose& goal) const { return clear(centre, centre.forward(), goal); }
  std::vector<float> walkingDistances(const glm::vec2& to) const;
  bool finish(const Pose& rear, const End& end, std::vector<std::pair<int, std::vector<Pose>>>& out) const;

  const LevelMap& map_;
  CarShape car_;
  // The ground as cells of `cell` metres, blocked where a car's middle cannot be.
  static constexpr float cell = 0.5f;
  glm::vec2 origin_{0.0f};
  int width_ = 0, depth_ = 0;
  std::vector<char> blocked_;
  mutable Pose start_;  // of the plan being made
  // The room the car stands in at the start, when less than the margins ask (a car stopped by a
  // wall or left at an angle between parked cars); below 0, it touches something already.
  mutable float startRoom_ = 0.0f;
  float roomAt(const Pose& centre) const;
  // The axes of the two lines a search measures against (its bay and its start), by heading.
  struct Axis {
    float yaw = 0.0f;
    glm::vec2 forward{0.0f, 1.0f};
  };
  mutable Axis axes_[2];
  const glm::vec2& axisOf(float yaw) const;
};

}  // namespace autopilot
