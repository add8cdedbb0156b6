// The loading screen's routine: opens a scene by build index in the background while a fill
// bar follows the load. Both owning screens (car and level selection) carry their own copy
// of the three fields and start it through this.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"

namespace frontend {

// One step after the first: false once the load is done. At exactly 0.9 only activation is
// left, and the bar shows full for that last stretch.
template <class Load>
bool progressBarStep(const Load& ao, engine::Image& fillImage) {
  if (ao.isDone()) return false;
  fillImage.fillAmount = ao.progress();
  if (ao.progress() == 0.9f) fillImage.fillAmount = 1.0f;
  return true;
}

// Returns the routine without running it; the owner hands it to startRoutine, which runs the
// first step at once: show the loading screen, start the load, let it activate when ready.
inline std::function<bool()> LoadLevelWithRealProgressBar(engine::Component& owner,
                                                          engine::Ref<engine::GameObject>& loadingScreen,
                                                          engine::Ref<engine::Image>& fillImage,
                                                          std::shared_ptr<engine::AsyncLoad>& ao, int a) {
  return [&owner, &loadingScreen, &fillImage, &ao, a, started = false]() mutable {
    if (!started) {
      started = true;
      loadingScreen->setActive(true);
      ao = owner.runtime().loadSceneAsync(a);
      ao->allowSceneActivation = true;
    }
    return progressBarStep(*ao, *fillImage);
  };
}

}  // namespace frontend
