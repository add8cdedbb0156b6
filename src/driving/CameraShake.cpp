// Depends on the seeded random source and game time.
#include "driving/CameraShake.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

void CameraShake::awake() { rest_ = gameObject().localPosition; }

// Refills the timer rather than adding to it, so a second crash during a shake starts again at
// full strength.
void CameraShake::shake() { left_ = duration; }

void CameraShake::lateUpdate() {
  if (left_ <= 0.0f) return;
  // Stopping at exactly zero gives a last frame of strength 0, which puts the object back on
  // `rest_` before the early return takes over.
  left_ = std::max(0.0f, left_ - runtime().time().deltaTime);
  // Fades in a straight line: with the defaults, 0.175 s left of 0.35 gives 0.06.
  const float strength = duration > 0.0f ? amplitude * left_ / duration : 0.0f;
  auto& random = runtime().random();
  const glm::vec3 jitter(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-0.3f, 0.3f));
  gameObject().localPosition = rest_ + jitter * strength;
}

void CameraShake::describe(engine::TypeRegistry& types) {
  types.add<CameraShake>("CameraShake")
      .field("duration", &CameraShake::duration)
      .field("amplitude", &CameraShake::amplitude)
      .handler("shake", &CameraShake::shake);
}
