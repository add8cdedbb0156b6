// Renders a resolved clip recipe into samples: oscillators, envelopes, filters, mixing.
// Depends on ClipRecipe and Clip.
#pragma once

#include "engine/audio/Clip.hpp"
#include "engine/audio/ClipRecipe.hpp"

#include <vector>

namespace engine::audio {

// Deterministic: the same recipe always gives the same samples.
Clip synthesize(const ClipRecipe& recipe);

// The same for many recipes at once, spread over up to `threads` threads (the caller's
// included); the clips come back in the order of the recipes and equal synthesize()'s.
std::vector<Clip> synthesizeAll(const std::vector<ClipRecipe>& recipes, unsigned threads);

}  // namespace engine::audio
