// The game's log of a run: the file in its data folder where every line goes, traces included,
// while the terminal shows only warnings and errors.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.hpp"
#include "support/TempDir.hpp"

namespace testing_support {

inline std::string gameLog(const TempDir& data) {
  std::ifstream in(data.file(engine::log::fileName));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
