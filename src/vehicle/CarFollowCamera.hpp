// The chase view: behind and above the car, turning after it with a soft lag and framing it in
// the upper middle of the picture, above the thumbs. Sits on the car's "CarCam" rig (whose
// child carries the Camera); runs after the car has moved each frame. Depends on the camera rig
// helpers and the car's object pose, which the car keeps interpolated between physics steps.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace vehicle {

class CarFollowCamera : public engine::Component {
 public:
  // The car followed; by default the car the rig sits on when it wakes.
  engine::Ref<engine::GameObject> target;
  float distance = 7.5f;     // metres behind the car
  float height = 3.4f;       // metres above the car's origin
  float lookHeight = 0.9f;   // the point of the car looked at
  float framing = 9.0f;      // degrees the view looks below the car, lifting it up the picture
  float headingDamping = 3.0f;  // per second: how quickly the view swings round after the car

  void awake() override;
  void onEnable() override { placed_ = false; }
  void lateUpdate() override;

  static void describe(engine::TypeRegistry& types);

 private:
  float yaw_ = 0.0f;
  glm::vec3 last_{0.0f};
  bool placed_ = false;
};

}  // namespace vehicle
