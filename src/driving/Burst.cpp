/*
 * Sets the object's scale from its age alone: each update turns `age_` into a 0 to 1 fraction of
 * `duration`, so no scale is carried from frame to frame.
 */
#include "driving/Burst.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"

void Burst::awake() { gameObject().localScale = glm::vec3(startScale); }

void Burst::update() {
  age_ += runtime().time().deltaTime;
  // A `duration` of zero or less counts as already over, which avoids the division and removes the
  // object on its first update.
  const float t = duration > 0.0f ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1.0f;
  // Out fast in the first third, then shrinking away to nothing.
  const float grow = 1.0f - std::pow(1.0f - std::min(1.0f, t * 3.0f), 3.0f);
  const float size = startScale + (endScale - startScale) * grow;
  // Growth ends at t = 1/3 and fading starts at 0.4, so full size holds briefly between; at t =
  // 0.7 the fade is 0.5.
  const float fade = t < 0.4f ? 1.0f : 1.0f - (t - 0.4f) / 0.6f;
  gameObject().localScale = glm::vec3(size * fade);
  if (t >= 1.0f) runtime().destroy(gameObject());
}

void Burst::describe(engine::TypeRegistry& types) {
  types.add<Burst>("Burst")
      .field("duration", &Burst::duration)
      .field("startScale", &Burst::startScale)
      .field("endScale", &Burst::endScale);
}
