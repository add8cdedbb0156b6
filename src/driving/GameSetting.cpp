/*
 * Restores the stored control layout, steering, volume and shadow choice when the screen starts,
 * and saves the steering slider when its handler runs. The rest of the panel's behaviour is
 * inherited from DisplaySettings, to which shadowCamera() offers a camera or nullptr.
 */
#include "driving/GameSetting.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Slider.hpp"
#include "progress/Keys.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <sstream>

using engine::prefs::getFloat;
using engine::prefs::getInt;

void GameSetting::start() {
  ChangeController(getInt(progress::MyControls));
  SteeringMoveValue->setValue(getFloat(progress::SteeringMoveValue));
  AudioSlider->setValue(getFloat(progress::AudioListenerValue));
  // Taken from the slider, so the volume heard matches the position shown.
  engine::Audio::setListenerVolume(AudioSlider->value());
  // A stored 1 means shadows off; any other value turns them on.
  if (getInt(progress::Shadow) == 1) {
    shadowsOFF_Btn();
  } else {
    shadowsON_Btn();
  }
}

void GameSetting::SteeringMoveSpeed() {
  engine::prefs::setFloat(progress::SteeringMoveValue, SteeringMoveValue->value());
  std::ostringstream line;
  // Streamed because std::to_string would pad 0.5 to 0.500000.
  line << getFloat(progress::SteeringMoveValue);
  engine::log::info(line.str());
}

engine::Camera* GameSetting::shadowCamera() {
  return shadowcheck ? &cameraaaa->requireComponent<engine::Camera>() : nullptr;
}

void GameSetting::describe(engine::TypeRegistry& types) {
  auto b = types.add<GameSetting>("GameSetting");
  describeShared(b);
  b.field("cameraaaa", &GameSetting::cameraaaa)
      .field("shadowcheck", &GameSetting::shadowcheck)
      .handler("SteeringMoveSpeed", &GameSetting::SteeringMoveSpeed);
}
