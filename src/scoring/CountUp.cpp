// Depends on the UI text on its object and the scene's audio sources.
#include "scoring/CountUp.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/ui/Text.hpp"

namespace scoring {

// Starting again during a count restarts it from 0 with the new target. A negative value counts as
// 0.
void CountUp::countTo(int value) {
  target_ = std::max(0, value);
  clock_ = 0.0f;
  counting_ = true;
  showValue(0);
}

void CountUp::showValue(int value) {
  gameObject().requireComponent<engine::Text>().text = prefix + std::to_string(value);
}

void CountUp::update() {
  if (!counting_) return;
  clock_ += runtime().time().deltaTime;
  const float t = seconds > 0.0f ? std::min(1.0f, clock_ / seconds) : 1.0f;
  // Cubic ease-out: halfway through, t = 0.5 gives 1 - 0.125 = 0.875, so a target of 200 already
  // shows 175. At t = 1 it is exactly 1, so the last figure is the target itself.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  showValue(static_cast<int>(std::lround(static_cast<double>(target_) * eased)));
  if (t < 1.0f) return;
  counting_ = false;
  // Checked after the count has ended, so a target of 0 still finishes, only silently.
  if (target_ == 0) return;  // nothing earned rings no till
  if (engine::GameObject* cash = runtime().find("CashSound")) {
    if (auto* sound = cash->getComponent<engine::AudioSource>()) sound->play();
  }
}

void CountUp::describe(engine::TypeRegistry& types) {
  types.add<CountUp>("CountUp").field("seconds", &CountUp::seconds).field("prefix", &CountUp::prefix);
}

}  // namespace scoring
