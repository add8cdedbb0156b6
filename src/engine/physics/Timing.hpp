// The fixed physics step: every step advances the world by exactly this much.
#pragma once

namespace engine::physics {

inline constexpr float kStepSeconds = 1.0f / 50.0f;

}  // namespace engine::physics
