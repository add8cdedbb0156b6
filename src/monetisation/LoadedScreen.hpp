// The screen a video's reward or no-video panel goes to: its controller's slot, but only
// while its scene is the loaded one. A slot still names its controller after the scene has
// gone, and a result can arrive after the player left; then nothing is granted or opened.
#pragma once
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

template <class Screen>
Screen* loadedScreen(const engine::Runtime& runtime, const char* scene, const engine::Ref<Screen>& slot) {
  Screen* screen = slot.get();
  if (runtime.sceneName() == scene && screen) return screen;
  engine::log::info(std::string("video: no ") + scene + " screen to reach, the loaded scene is '" + runtime.sceneName() +
                    "'");
  return nullptr;
}
