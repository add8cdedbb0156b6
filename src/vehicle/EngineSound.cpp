// Engine hum from revolutions and throttle. Depends on the car controller and AudioSource.
#include "vehicle/EngineSound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/sound/AudioSource.hpp"
#include "vehicle/CarController.hpp"

namespace vehicle {

// Sets up a looping source once, then each frame turns the car's revolutions into pitch and its
// throttle into volume. Pitch is set directly, while volume eases towards its target. The last
// values are kept in fields, and volume needs its own to ease from.
void EngineSound::awake() {
  car_ = engine::Ref<CarController>::to(&gameObject().requireComponent<CarController>());
  engine::AudioSource* source = gameObject().getComponent<engine::AudioSource>();
  // A source already on the object is reused, but its clip, loop and volume are overwritten.
  if (!source) source = &gameObject().addComponent<engine::AudioSource>();
  source_ = engine::Ref<engine::AudioSource>::to(source);
  source->setClip("engine");
  source->setLoop(true);
  volume_ = idleVolume;
  source->setVolume(volume_);
  source->play();
}

void EngineSound::update() {
  CarController* car = car_.get();
  engine::AudioSource* source = source_.get();
  if (!car || !source) return;
  const Drivetrain& d = car->drivetrain;
  // With the default drivetrain 3650 rpm gives 0.5, so pitch 1.25; revolutions below idle clamp to
  // idlePitch.
  const float revs = std::clamp((car->rpm() - d.idleRPM) / (d.maxRPM - d.idleRPM), 0.0f, 1.0f);
  pitch_ = idlePitch + (maxPitch - idlePitch) * revs;
  const float wanted = idleVolume + (fullVolume - idleVolume) * car->input().throttle;
  // The exponential keeps the easing rate independent of frame length; at rate 6 a 1/60 s frame
  // closes about 10% of the gap.
  const float follow = 1.0f - std::exp(-volumeResponse * runtime().time().deltaTime);
  volume_ += (wanted - volume_) * follow;
  source->setPitch(pitch_);
  source->setVolume(volume_);
}

void EngineSound::describe(engine::TypeRegistry& types) {
  types.add<EngineSound>("EngineSound")
      .field("idlePitch", &EngineSound::idlePitch)
      .field("maxPitch", &EngineSound::maxPitch)
      .field("idleVolume", &EngineSound::idleVolume)
      .field("fullVolume", &EngineSound::fullVolume)
      .field("volumeResponse", &EngineSound::volumeResponse);
}

}  // namespace vehicle
