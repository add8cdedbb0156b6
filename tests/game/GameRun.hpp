// Runs the built game headless on a script and a data folder, as a player's session.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct GameRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

inline GameRun runGame(const std::string& script, const std::string& dataDir, const std::string& extra = "",
                       const std::string& workDir = ".") {
  const std::string command = "cd '" + workDir + "' && " + std::string(CARPARK_BUILD_DIR) +
                              "/carpark --headless --seed 1 --data-dir '" + dataDir +
                              "' --script '" + CARPARK_SOURCE_DIR + "/tests/scripts/" + script + "' " + extra + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
