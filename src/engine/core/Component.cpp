/*
 * Passes a component's requests to the runtime of its owner, which holds the timers and routines.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

Runtime& Component::runtime() const { return owner_->runtime(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a live, active object only the flag changes; wakeTree reads it later and delivers
  // onEnable if it is set.
  if (!owner_ || !awoken_ || !owner_->activeInHierarchy() || !runtime().isLive(*owner_)) return;
  if (enabled) {
    runtime().enableComponent(*this);
  } else {
    runtime().disableComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::invoke(const std::string& handler, float seconds) { runtime().schedule(*this, handler, seconds); }

void Component::startRoutine(std::function<bool()> step) { runtime().addRoutine(*this, std::move(step)); }

}  // namespace engine
