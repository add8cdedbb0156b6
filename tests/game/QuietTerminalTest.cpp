// A player's terminal stays quiet: a level from the menu to a win, ads and all, writes its trace
// lines to the game's log (where expect-log finds them), and at most a few lines to standard
// error; --verbose shows them all.
#include <gtest/gtest.h>

#include "support/GameLog.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using testing_support::gameLog;
using testing_support::runCommand;
using testing_support::TempDir;

namespace {
// What the game wrote to standard error, on its own.
std::string terminalOf(const std::string& script, const TempDir& data, const std::string& extra = "") {
  // Kept in the test's own data folder, so it disappears with it and each test starts with a fresh
  // file.
  const std::string errors = data.file("stderr.txt");
  // Standard output is thrown away and standard error goes to the file, which leaves little in
  // run.output; the failure message therefore adds the game's log.
  const auto run = runCommand("{ '" + std::string(CARPARK_BUILD_DIR) + "/carpark' --headless --seed 1 --data-dir '" + data.str() +
                              "' --script '" + script + "' " + extra + " 2>'" + errors + "' >/dev/null; }");
  EXPECT_EQ(run.exitCode, 0) << run.output << testing_support::gameLog(data);
  return data.read("stderr.txt");
}
// Counts line ends, so empty text gives 0 and a last line without its newline is not counted.
std::size_t lineCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}
}  // namespace

// Each trace is looked for twice. Its absence from the terminal alone would also hold if the game
// no longer wrote it, so it must be found in the log as well.
TEST(QuietTerminal, ALevelFromTheMenuToAWinWritesItsTracesToTheLog) {
  TempDir data;
  const std::string terminal = terminalOf(std::string(CARPARK_SOURCE_DIR) + "/tests/scripts/quiet_level.txt", data);
  // Leaves room for a few lines of the game's or the system's own, but not for a level's traces.
  EXPECT_LE(lineCount(terminal), 10u) << terminal;
  const std::string log = gameLog(data);
  for (const char* trace : {"Prog:: Start:MainMenu", "ads: first network request interstitial", "\"testDevices\":",
                            "Current player = 0", "Total Parking Points = ", "GameComple", "Prog:: Complete:Level00",
                            "ads: first network show interstitial"}) {
    EXPECT_NE(log.find(trace), std::string::npos) << trace << " in the log:\n" << log;
    EXPECT_EQ(terminal.find(trace), std::string::npos) << trace << " on the terminal:\n" << terminal;
  }
}

TEST(QuietTerminal, VerboseShowsEveryLine) {
  TempDir data;
  // A script made on the spot: reaching the menu is enough to produce the three traces below.
  data.write("menu.txt", "wait-scene MainMenu 3\nquit\n");
  const std::string terminal = terminalOf(data.file("menu.txt"), data, "--verbose");
  for (const char* trace : {"drawing with ", "Prog:: Start:MainMenu", "ads: first network request banner"}) {
    EXPECT_NE(terminal.find(trace), std::string::npos) << trace << " on the terminal:\n" << terminal;
  }
}

// Both spellings must print the usage to standard output and end with success.
TEST(QuietTerminal, HelpPrintsTheUsageAndStartsNothing) {
  TempDir data;
  for (const char* ask : {"--help", "-h"}) {
    // DISPLAY is removed so that the help has to answer without a screen, and standard error is
    // kept apart so that it can be checked for being empty.
    const auto run = runCommand("cd '" + data.str() + "' && env -u DISPLAY '" + std::string(CARPARK_BUILD_DIR) + "/carpark' " + ask +
                                " 2>'" + data.file("stderr.txt") + "'");
    EXPECT_EQ(run.exitCode, 0) << ask << ": " << run.output;
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the usage.
    EXPECT_EQ(run.output.rfind("usage: carpark", 0), 0u) << ask << ": " << run.output;
    EXPECT_NE(run.output.find("--verbose"), std::string::npos) << run.output;
    EXPECT_EQ(data.read("stderr.txt"), "") << ask;
  }
}
