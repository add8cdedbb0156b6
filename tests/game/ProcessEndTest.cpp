// How a run ends when the player's system ends it: signals close the store as a quit does,
// and a window without a display is refused in one line.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameLog.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using testing_support::runCommand;
using testing_support::TempDir;

namespace {
const std::string game = std::string(CARPARK_BUILD_DIR) + "/carpark";
}

TEST(ProcessEnd, SigtermAndSigintCloseTheStoreAndSaySo) {
  for (const std::string signal : {"TERM", "INT"}) {
    TempDir data;
    // Sent once the game runs its frames, so that it is the game's handler that answers.
    const auto run = runCommand("out='" + data.file("out.txt") + "'; '" + game + "' --headless --frames 1000000 --data-dir '" +
                                data.str() + "' >\"$out\" 2>&1 & pid=$!; for i in $(seq 300); do grep -qs 'first frame' '" + data.file(engine::log::fileName) + "' && break; "
                                "sleep 0.1; done; sleep 0.5; kill -" + signal + " $pid; wait $pid; code=$?; cat \"$out\"; exit $code");
    EXPECT_EQ(run.exitCode, signal == "TERM" ? 143 : 130) << run.output;
    EXPECT_NE(testing_support::gameLog(data).find("stopped by SIG" + signal + "; the store is closed"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data.file("progress.db")));
    // A store closed by its last connection leaves no write-ahead log behind.
    EXPECT_FALSE(std::filesystem::exists(data.file("progress.db-wal"))) << signal;
  }
}

TEST(ProcessEnd, AWindowWithoutADisplayIsRefusedInOneLine) {
  TempDir data;
  const auto run = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + game + "' --frames 5 --data-dir '" +
                              data.str() + "'");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "error: no display was found (DISPLAY and WAYLAND_DISPLAY are not set): run with --headless, or on a display\n");
}
