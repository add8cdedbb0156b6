// The bay's goal pose. Depends on the engine's objects and the car rig's headings.
#include "autopilot/BayGoal.hpp"

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.hpp"
#include "levels/ShownBay.hpp"
#include "vehicle/CameraRig.hpp"

namespace autopilot {

std::optional<Goal> goalOf(const engine::GameObject& bay, std::string& error) {
  glm::vec3 centre(0.0f);
  int markers = 0;
  for (const char* tag : {"P1", "P2", "P3", "P4"}) {
    // Only direct children are looked at, and the first with the tag wins, so a duplicate marker
    // cannot make up for a missing one.
    for (const auto& c : bay.children()) {
      if (c->tag() == tag) {
        centre += c->position();
        ++markers;
        break;
      }
    }
  }
  if (markers != 4) {
    error = bay.path() + " holds " + std::to_string(markers) + " of its four corner markers (P1 to P4)";
    return std::nullopt;
  }
  centre /= 4.0f;
  Goal goal;
  goal.name = bay.name();
  goal.reverse = levels::backInOnly(bay);
  goal.eitherWay = !goal.reverse;
  // The ground's z goes into the pose's second place and height is dropped. A back-in bay heading
  // 90 degrees gives 1.57 + 3.14 = 4.71 radians; the sum is not wrapped.
  goal.pose = {centre.x, centre.z, glm::radians(vehicle::rig::heading(bay)) + (goal.reverse ? pi : 0.0f)};
  return goal;
}

}  // namespace autopilot
