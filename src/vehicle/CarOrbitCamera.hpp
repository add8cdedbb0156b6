// The free view: circles the car at a fixed distance, turned by dragging on the screen where no
// control is (CameraDragArea passes the drags on). Sits on the car's "CarCam" rig like the
// follow camera; the game enables one or the other. Depends on the camera rig helpers.
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class CarOrbitCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // by default the car the rig sits on when it wakes
  float distance = 9.0f;
  float lookHeight = 0.9f;
  float pitch = 24.0f;  // degrees above the car, kept between the limits
  float minPitch = 6.0f, maxPitch = 75.0f;
  float dragDegrees = 0.3f;  // degrees turned per reference unit of drag

  void awake() override;
  void onEnable() override { placed_ = false; }
  void lateUpdate() override;
  // A drag in reference units: sideways circles the car, up and down raises and lowers the view.
  void orbit(glm::vec2 delta);
  float yaw() const { return yaw_; }  // the direction the view looks, as a heading

  static void describe(engine::TypeRegistry& types);

 private:
  float yaw_ = 0.0f;
  bool placed_ = false;
};

}  // namespace vehicle
