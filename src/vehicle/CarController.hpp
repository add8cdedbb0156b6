// The drivable car: a raycast car in the physics world driven through an engine with a torque
// curve, a semi-automatic gearbox with a gear-change pause, brakes and speed-sensitive steering.
// Its object follows the chassis smoothly every frame; wheels roll and steer, brake and reverse
// lights show. The object's origin is on the ground under the car, its forward (+z) the car's.
// Depends on engine::Physics (PhysicsWorld), the input sources and the drivetrain.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Handle.hpp"
#include "engine/physics/Pose.hpp"
#include "engine/physics/VehicleDesc.hpp"
#include "vehicle/DriveInput.hpp"
#include "vehicle/Drivetrain.hpp"

namespace engine {
class MeshRenderer;
class TypeRegistry;
}  // namespace engine

namespace vehicle {

class CarController : public engine::Component {
 public:
  // The player's car: the last car controller to wake.
  static engine::Ref<CarController> playerCar;

  // On: the car answers the driver's input; off: pedals and steering do nothing.
  bool canControl = true;
  // Driven by setAIInput instead of the player's controls.
  bool AIControlled = false;

  Drivetrain drivetrain;
  bool semiAutomaticGear = true;
  float gearShiftDelay = 0.25f;  // seconds without drive while a gear goes in
  float maxSpeed = 80.0f;        // km/h forward; the drive fades out over the last few
  float maxReverseSpeed = 22.0f;
  float brakeForce = 3000.0f;  // newtons on each wheel at full pedal
  // Off the gas the car slows by itself and comes to rest, as a parking game's car should rather
  // than rolling on: the tyres' rolling resistance always, the engine's braking while a gear is in.
  float rollingResistance = 0.5f;  // m/s^2
  float engineBraking = 2.8f;      // m/s^2, throttle closed and clutch closed

  float maxSteerAngle = 38.0f;        // degrees at rest
  float highSpeedSteerAngle = 12.0f;  // degrees at and above the threshold speed
  float highSpeedSteerAngleAtSpeed = 60.0f;  // km/h: the high-speed steering threshold
  float steerSpeed = 3.5f;  // how fast the wheels follow the input: full locks per second

  float mass = 1200.0f;
  glm::vec3 bodySize{1.8f, 0.9f, 4.2f};  // the chassis box: width, height, length
  float bodyBottom = 0.3f;               // its underside above the ground
  float wheelRadius = 0.32f;
  float wheelWidth = 0.22f;
  float grip = 1.8f;                       // tyre friction slip
  std::string drive = "front";             // "front", "rear" or "all"
  float suspensionStiffness = 20.0f;       // per kilogram of car
  float suspensionRestLength = 0.3f;
  // Wheel objects (descendants by name): their rest positions place the physics wheels.
  std::string frontLeftWheel = "WheelFL", frontRightWheel = "WheelFR";
  std::string rearLeftWheel = "WheelRL", rearRightWheel = "WheelRR";
  std::vector<std::string> brakeLights;  // descendants whose material glows while braking
  glm::vec4 brakeLightGlow{0.95f, 0.06f, 0.03f, 1.0f};

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void update() override;

  // State as of the last physics step.
  float speed() const { return speedKmh_; }  // km/h, negative rolling backwards
  float rpm() const { return rpm_; }
  int gear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward
  int targetGear() const { return shiftTimer_ > 0.0f ? targetGear_ : gear_; }
  bool changingGear() const { return shiftTimer_ > 0.0f; }
  const DriveInput& input() const { return applied_; }  // after the control switch
  float steeringAngle() const { return steerAngle_; }  // degrees at the front wheels, positive right
  float steerLimit() const;                             // degrees allowed at the current speed
  bool held() const;                                    // braked still at a standstill
  bool frozen() const;
  float rideHeight() const { return rideHeight_; }  // centre of mass above the object's origin

  // Starts the gear-change routine towards `gear` (-1 .. top gear): a pause with no drive.
  void changeGear(int gear);
  // Drive (gear 1) from reverse or neutral, reverse from any forward gear.
  void toggleDriveReverse();
  // Puts the car at `position` (on the ground) facing `rotation`'s forward, at rest, wheels down.
  void Respawn(const glm::vec3& position, const glm::quat& rotation);
  // Frozen, physics no longer moves the car (kinematic); unfrozen it resumes at rest.
  void setFrozen(bool frozen);
  void setAIInput(const DriveInput& input) { aiInput_ = input; }

  engine::physics::VehicleId vehicleId() const { return vehicle_; }
  engine::physics::BodyId body() const;

  static void describe(engine::TypeRegistry& types);

 private:
  struct Wheel {
    engine::Ref<engine::GameObject> object;
    glm::vec3 rest{0.0f};  // in the car object's frame
  };
  // The physics description made from the fields and the wheel objects.
  engine::physics::VehicleDesc describeVehicle() const;
  DriveInput readInput();
  void shiftAndRev(float throttle);
  float driveForce(float throttle) const;
  float coastForce(float throttle) const;
  void syncObject(float alpha);
  void showLights();
  engine::physics::Pose chassisPose(const glm::vec3& position, const glm::quat& rotation) const;

  engine::physics::VehicleId vehicle_;
  std::uint64_t userId_ = 0;
  std::vector<Wheel> wheels_;  // front left, front right, rear left, rear right
  int powered_ = 2;
  float rideHeight_ = 0.5f;
  std::vector<engine::Ref<engine::MeshRenderer>> brakeRenderers_;
  engine::Ref<engine::GameObject> reverseLight_;
  int gear_ = 1;
  int targetGear_ = 1;
  float shiftTimer_ = 0.0f;
  float rpm_ = 0.0f;
  float speedKmh_ = 0.0f;
  float steer_ = 0.0f;
  float steerAngle_ = 0.0f;
  bool gearToggleWasHeld_ = false;
  bool brakeLit_ = false;
  DriveInput aiInput_;
  DriveInput applied_;
};

}  // namespace vehicle
