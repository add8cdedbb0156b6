// The engine's hum on a car: a looping "engine" clip whose pitch follows the revolutions and
// whose volume rises with the throttle. Depends on the car controller and engine::AudioSource.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
class TypeRegistry;
}  // namespace engine

namespace vehicle {

class CarController;

class EngineSound : public engine::Component {
 public:
  float idlePitch = 0.6f;  // at idle revolutions
  float maxPitch = 1.9f;   // at the limiter
  float idleVolume = 0.35f;
  float fullVolume = 0.85f;  // at full throttle
  float volumeResponse = 6.0f;  // per second: how fast the volume follows the pedal

  void awake() override;
  void update() override;
  // What update last asked of the source.
  float pitch() const { return pitch_; }
  float volume() const { return volume_; }

  static void describe(engine::TypeRegistry& types);

 private:
  engine::Ref<engine::AudioSource> source_;
  engine::Ref<CarController> car_;
  float pitch_ = 1.0f;
  float volume_ = 0.0f;
};

}  // namespace vehicle
