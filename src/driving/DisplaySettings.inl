// Field and handler names shared by the driving scene and the menu settings panel.
#pragma once

template <class T>
void DisplaySettings::describeShared(T& b) {
  b.field("UIButtons", &DisplaySettings::UIButtons)
      .field("SteeringButton", &DisplaySettings::SteeringButton)
      .field("UI_buttonD_on", &DisplaySettings::UI_buttonD_on)
      .field("UI_buttonD_off", &DisplaySettings::UI_buttonD_off)
      .field("Steer_buttonR_on", &DisplaySettings::Steer_buttonR_on)
      .field("Steer_buttonR_off", &DisplaySettings::Steer_buttonR_off)
      .field("SteeringMoveValue", &DisplaySettings::SteeringMoveValue)
      .field("AudioSlider", &DisplaySettings::AudioSlider)
      .field("directionlight", &DisplaySettings::directionlight)
      .field("ShadowON", &DisplaySettings::ShadowON)
      .field("ShadowOFF", &DisplaySettings::ShadowOFF)
      .field("ON_Shadow_on", &DisplaySettings::ON_Shadow_on)
      .field("ON_Shadow_off", &DisplaySettings::ON_Shadow_off)
      .field("OFF_Shadow_on", &DisplaySettings::OFF_Shadow_on)
      .field("OFF_Shadow_off", &DisplaySettings::OFF_Shadow_off)
      .handler("ChangeController", &DisplaySettings::ChangeController)
      .handler("AudioSliderValue", &DisplaySettings::AudioSliderValue)
      .handler("shadowsOFF_Btn", &DisplaySettings::shadowsOFF_Btn)
      .handler("shadowsON_Btn", &DisplaySettings::shadowsON_Btn);
}
