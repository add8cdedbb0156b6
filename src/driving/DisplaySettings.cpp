/*
 * Applies each setting at once and stores it under its key, so the running scene, the selector
 * pictures and the store change together. `GamePlay::start` passes stored values back through
 * these same methods.
 */
#include "driving/DisplaySettings.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "progress/Keys.hpp"
#include "vehicle/SteeringSettings.hpp"

using engine::prefs::getFloat;
using engine::prefs::setFloat;
using engine::prefs::setInt;

void DisplaySettings::ChangeController(int index) {
  // An index out of range changes nothing, which matters because `GamePlay::start` passes the
  // stored number without checking it.
  if (index < 0 || index > 2) return;
  vehicle::SteeringSettings::tilt = false;
  vehicle::SteeringSettings::steeringWheel = index != 1;
  if (index == 2) return;
  UIButtons->sprite = index == 0 ? UI_buttonD_off : UI_buttonD_on;
  SteeringButton->sprite = index == 0 ? Steer_buttonR_on : Steer_buttonR_off;
  setInt(progress::MyControls, index);
}

void DisplaySettings::AudioSliderValue() {
  setFloat(progress::AudioListenerValue, AudioSlider->value());
  engine::Audio::setListenerVolume(getFloat(progress::AudioListenerValue));
}

void DisplaySettings::applyShadows(bool on) {
  // Without a camera the light is left alone too; only the pictures and the stored choice change.
  if (engine::Camera* camera = shadowCamera()) {
    camera->renderingPath = on ? engine::Camera::defaultPath : engine::gfx::RenderPath::VertexLit;
    directionlight->requireComponent<engine::Light>().shadowStrength = on ? 0.5f : 0.0f;
  }
  ShadowON->sprite = on ? ON_Shadow_on : ON_Shadow_off;
  ShadowOFF->sprite = on ? OFF_Shadow_off : OFF_Shadow_on;
  // The key is stored inverted: 0 means shadows on, 1 means off.
  setInt(progress::Shadow, on ? 0 : 1);
}

void DisplaySettings::shadowsOFF_Btn() { applyShadows(false); }
void DisplaySettings::shadowsON_Btn() { applyShadows(true); }
