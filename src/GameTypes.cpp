#include "GameTypes.hpp"

#include "driving/PersistentAudio.hpp"
#include "driving/rotate.hpp"
#include "engine/core/Runtime.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/PrivacyPolicy.hpp"
#include "frontend/splash.hpp"
#include "monetisation/AdsManager.hpp"

void registerGameTypes(engine::Runtime& runtime) {
  auto& types = runtime.types();
  splash::describe(types);
  MainMenu::describe(types);
  PrivacyPolicy::describe(types);
  rotate::describe(types);
  PersistentAudio::describe(types);
  AdsManager::describe(types);
}
