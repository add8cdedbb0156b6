// The settings both the driving scene and the menu's settings panel offer: steering mode,
// volume and shadows, with their selector pictures; stored in the progress store.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"

namespace engine {
class Camera;
class GameObject;
class TypeRegistry;
}  // namespace engine

class DisplaySettings : public engine::Component {
 public:
  engine::Ref<engine::Image> UIButtons, SteeringButton;
  std::string UI_buttonD_on, UI_buttonD_off, Steer_buttonR_on, Steer_buttonR_off;
  engine::Ref<engine::Slider> SteeringMoveValue, AudioSlider;
  engine::Ref<engine::GameObject> directionlight;
  engine::Ref<engine::Image> ShadowON, ShadowOFF;
  std::string ON_Shadow_on, ON_Shadow_off, OFF_Shadow_on, OFF_Shadow_off;

  // 0: on-screen wheel, 1: left and right buttons, 2: the wheel without touching pictures or store.
  void ChangeController(int index);
  void AudioSliderValue();
  void shadowsOFF_Btn();
  void shadowsON_Btn();

 protected:
  // The camera the shadow buttons switch, or nullptr when they only swap pictures and store.
  virtual engine::Camera* shadowCamera() = 0;
  // Publishes the shared fields and handlers under the type being described.
  template <class T>
  static void describeShared(T& builder);

 private:
  void applyShadows(bool on);
};

#include "driving/DisplaySettings.inl"
