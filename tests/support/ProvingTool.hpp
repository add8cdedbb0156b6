// Runs the level-proving tool against the game this build made, with the given arguments.
#pragma once
#include <string>

#include "support/RunCommand.hpp"

namespace testing_support {

inline CommandRun runProvingTool(const std::string& arguments) {
  const std::string tool = std::string(CARPARK_SOURCE_DIR) + "/tools/prove/prove_levels.py";
  const std::string game = std::string(CARPARK_BUILD_DIR) + "/carpark";
  return runCommand("python3 '" + tool + "' --game '" + game + "' " + arguments);
}

}  // namespace testing_support
