// Runs a command line and collects what it printed (standard output and error together).
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct CommandRun {
  int exitCode = -1;
  std::string output;
};

inline CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
