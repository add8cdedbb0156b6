// Pure pursuit and the speed plan. Depends on glm.
#include "autopilot/PathFollower.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace autopilot {
namespace {

constexpr float cruise = 2.4f;          // metres a second (under 9 km/h): a car park's pace
constexpr float reverseCruise = 1.2f;
constexpr float stopDeceleration = 0.9f; // metres a second squared planned for each stop
constexpr float arrived = 0.06f;         // metres short of a segment's end that count as there
constexpr float offPath = 0.7f;          // metres off its path at most, wherever it is
constexpr float strayBeyondRoom = 0.05f; // metres off beyond the room the plan kept there
constexpr float strayLeast = 0.12f;      // the follower's own error, allowed anywhere

glm::vec2 rearOf(const Pose& centre, float rearAxle) { return centre.point() - centre.forward() * rearAxle; }

}  // namespace

Plan PathFollower::straight(const Pose& from, int direction, float length) {
  Plan p;
  p.found = true;
  p.segments.push_back({direction, {}, {}});
  const glm::vec2 way = from.forward() * static_cast<float>(direction);
  for (float s = 0.0f; s <= length + 1e-4f; s += PathPlanner::spacing) {
    p.segments.back().poses.push_back({from.x + way.x * s, from.z + way.y * s, from.yaw});
  }
  p.length = length;
  return p;
}

std::vector<Pose> PathFollower::ahead(float metres) const {
  std::vector<Pose> out;
  if (state_ != State::Driving || segment_ >= static_cast<int>(plan_.segments.size())) return out;
  const auto& poses = plan_.segments[static_cast<std::size_t>(segment_)].poses;
  const std::size_t n = static_cast<std::size_t>(std::ceil(metres / PathPlanner::spacing)) + 1;
  for (std::size_t i = along_; i < std::min(poses.size(), along_ + n); ++i) out.push_back(poses[i]);
  return out;
}

Command PathFollower::step(const CarState& car) {
  Command out;
  out.input.brake = 1.0f;
  if (state_ != State::Driving || segment_ >= static_cast<int>(plan_.segments.size())) {
    state_ = state_ == State::OffPath ? State::OffPath : State::Arrived;
    return out;
  }
  const Segment& seg = plan_.segments[static_cast<std::size_t>(segment_)];
  const int dir = seg.direction;
  // The gear first, standing still.
  if ((car.gear < 0) != (dir < 0)) {
    if (std::abs(car.speed) < 0.15f) out.gear = dir;
    return out;
  }
  const glm::vec2 rear = rearOf(car.pose, car_.rearAxle);
  // The nearest pose ahead of the last one, a short way on at most.
  const std::size_t n = seg.poses.size();
  std::size_t best = along_;
  float bestDistance = 1e9f;
  for (std::size_t i = along_; i < std::min(n, along_ + 60); ++i) {
    const float d = glm::length(rearOf(seg.poses[i], car_.rearAxle) - rear);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  along_ = best;
  offset_ = bestDistance;
  // The nose is off further where the heading is off too.
  const Pose& nearest = seg.poses[along_];
  const glm::vec2 nose = car.pose.point() + car.pose.forward() * car_.halfLength;
  noseOffset_ = glm::length(nearest.point() + nearest.forward() * car_.halfLength - nose);
  // Strayed: further off than the room the plan kept there, where it is tight.
  const float allowed = seg.room.size() == n ? std::clamp(seg.room[along_] + strayBeyondRoom, strayLeast, offPath) : offPath;
  if (offset_ > allowed) {
    state_ = State::OffPath;
    return out;
  }
  const Pose& last = seg.poses.back();
  const glm::vec2 endRear = rearOf(last, car_.rearAxle);
  const glm::vec2 motion = car.pose.forward() * static_cast<float>(dir);
  // Left to go: along the path, and the last bit measured along the motion, so the stop is exact.
  float remaining = static_cast<float>(n - 1 - along_) * PathPlanner::spacing;
  if (n - 1 - along_ < 5) remaining = glm::dot(endRear - rear, last.forward() * static_cast<float>(dir));
  if (remaining < arrived) {
    if (std::abs(car.speed) < 0.05f) {
      ++segment_;
      along_ = 0;
      if (segment_ >= static_cast<int>(plan_.segments.size())) state_ = State::Arrived;
    }
    return out;
  }

  // Steering: a point a little ahead on the path, beyond its end along its last heading.
  const float speed = std::abs(car.speed);
  const float lookahead = std::clamp(0.9f + 0.45f * speed, 0.9f, 2.2f);
  const std::size_t ahead = along_ + static_cast<std::size_t>(lookahead / PathPlanner::spacing);
  glm::vec2 target;
  if (ahead < n) {
    target = rearOf(seg.poses[ahead], car_.rearAxle);
  } else {
    const float beyond = static_cast<float>(ahead - (n - 1)) * PathPlanner::spacing;
    target = endRear + last.forward() * static_cast<float>(dir) * beyond;
  }
  const glm::vec2 to = target - rear;
  const float dist2 = std::max(glm::dot(to, to), 0.04f);
  const float lateral = glm::dot(to, leftOf(motion));
  const float curvature = static_cast<float>(dir) * 2.0f * lateral / dist2;  // per metre driven, yaw up = left
  const float wheelsLeft = std::atan(curvature * car_.wheelbase);
  out.input.steer = std::clamp(-wheelsLeft / std::max(car.steerLimit, 0.1f), -1.0f, 1.0f);
  // Setting off: turn the wheels first, standing, as a careful driver does between parked cars.
  const float wheelsWanted = out.input.steer * car.steerLimit;
  if (along_ < 8 && std::abs(car.speed) < 0.2f && std::abs(wheelsWanted - car.steering) > 0.08f) return out;

  // Speed: towards each stop no faster than the car can stop in, slower while turning hard.
  const float gone = static_cast<float>(along_) * PathPlanner::spacing;
  float wanted = std::min({dir > 0 ? cruise : reverseCruise, car.speedCap, 0.6f + 0.5f * gone,
                           std::sqrt(2.0f * stopDeceleration * std::max(remaining - arrived, 0.0f)) + 0.15f});
  if (std::abs(out.input.steer) > 0.7f) wanted = std::min(wanted, 1.0f);
  const float moving = car.speed * static_cast<float>(dir);  // along the way we want to go
  const float error = wanted - moving;
  out.input.brake = 0.0f;
  if (moving < -0.05f) {
    out.input.brake = 1.0f;  // rolling the wrong way
  } else if (error > 0.0f) {
    out.input.throttle = std::clamp(0.12f + 0.5f * error, 0.0f, 0.8f);
  } else if (error < -0.15f) {
    out.input.brake = std::clamp(-0.8f * error, 0.0f, 1.0f);
  } else {
    // Just over its speed the loop lets the car roll on: a whisper of gas keeps the engine from
    // braking it, which would pull it far below the speed wanted.
    out.input.throttle = 0.001f;
  }
  return out;
}

}  // namespace autopilot
