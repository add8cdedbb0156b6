// The game's log of a run: the file in its data folder where every line goes, traces included,
// while the terminal shows only warnings and errors.
#pragma once
#include <string>

#include "engine/core/Log.hpp"
#include "support/TempDir.hpp"

namespace testing_support {

inline std::string gameLog(const TempDir& data) { return data.read(engine::log::fileName); }

}  // namespace testing_support
