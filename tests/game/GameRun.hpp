// Runs the built game headless on a script and a data folder, as a player's session.
#pragma once
#include <string>

#include "support/RunCommand.hpp"

namespace testing_support {

using GameRun = CommandRun;

inline GameRun runGame(const std::string& script, const std::string& dataDir, const std::string& extra = "",
                       const std::string& workDir = ".") {
  return runCommand("cd '" + workDir + "' && " + std::string(CARPARK_BUILD_DIR) +
                    "/carpark --headless --seed 1 --data-dir '" + dataDir + "' --script '" + CARPARK_SOURCE_DIR +
                    "/tests/scripts/" + script + "' " + extra);
}

}  // namespace testing_support
