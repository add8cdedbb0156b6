// The kept log stays bounded: a line repeated every step is counted, not kept, and the oldest
// lines go when there are very many. Every line reaches the log file, which stays bounded too;
// the terminal shows warnings and errors, and traces only when verbose.
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.hpp"

namespace engine {
namespace {

// The log is shared by the whole process, so the test counts from the number of lines already
// there. Of the 500 equal lines keptRepeats stay, then come the note with the remaining count and
// the closing line, hence the 2.
TEST(Log, ALineRepeatedEveryStepIsCountedNotKept) {
  // Echo is off so that the loop does not flood the terminal, and is turned on again afterwards
  // because the setting outlives the test.
  log::setEcho(false);
  const auto before = log::lines().size();
  for (int step = 0; step < 500; ++step) log::error("Car.fixedUpdate on 'Car' stopped: no wheel");
  log::info("level done");
  log::setEcho(true);
  const auto& lines = log::lines();
  ASSERT_EQ(lines.size(), before + log::keptRepeats + 2);
  EXPECT_EQ(lines[before], "error: Car.fixedUpdate on 'Car' stopped: no wheel");
  EXPECT_EQ(lines[lines.size() - 2], "(the line before repeated " + std::to_string(500 - log::keptRepeats) + " more times)");
  EXPECT_EQ(lines.back(), "level done");
}

TEST(Log, KeepsAtMostItsLimitOfLinesAndTheNewest) {
  log::setEcho(false);
  // The number makes each line different, so none is folded away as a repeat and the limit alone
  // decides what is dropped.
  for (std::size_t i = 0; i < log::keptLines * 2 + 7; ++i) log::info("line " + std::to_string(i));
  log::setEcho(true);
  // An upper bound, not an exact size: the log may drop several old lines at once.
  EXPECT_LE(log::lines().size(), log::keptLines);
  EXPECT_EQ(log::lines().back(), "line " + std::to_string(log::keptLines * 2 + 6));
  // This line is the seventh from the end, so dropping old lines must not reach that far.
  EXPECT_TRUE(log::contains("line " + std::to_string(log::keptLines * 2)));
}

TEST(Log, EveryLineGoesToTheFileAndTheTerminalShowsWarningsAndErrors) {
  testing_support::TempDir data;
  const std::string path = data.file(log::fileName);
  log::writeTo(path);
  // Both rounds log the same three lines and the file must hold all six: verbose changes what the
  // terminal shows, not what is written.
  for (const bool verbose : {false, true}) {
    log::setVerbose(verbose);
    testing::internal::CaptureStderr();
    log::info("Prog:: Start:MainMenu");
    log::warning("audio: no sound device; running silent");
    log::error("scene 'Nowhere' is not in the build order");
    const std::string terminal = testing::internal::GetCapturedStderr();
    // An info line carries no prefix, unlike warnings and errors.
    const std::string shown = verbose ? "Prog:: Start:MainMenu\n" : "";
    EXPECT_EQ(terminal, shown + "warning: audio: no sound device; running silent\nerror: scene 'Nowhere' is not in the build order\n")
        << "verbose " << verbose;
  }
  log::setVerbose(false);
  // The file is let go before the next line is logged, so that line must be missing from it and
  // still be found in the kept log.
  log::writeTo("");
  log::info("after the file is closed");
  EXPECT_EQ(data.read(log::fileName), std::string("Prog:: Start:MainMenu\nwarning: audio: no sound device; running silent\n") +
                                "error: scene 'Nowhere' is not in the build order\n" + "Prog:: Start:MainMenu\n" +
                                "warning: audio: no sound device; running silent\n" +
                                "error: scene 'Nowhere' is not in the build order\n");
  EXPECT_TRUE(log::contains("after the file is closed")) << "kept all the same, for expect-log";
}

// The lines add up to more than two full files, so the older copy must itself have been replaced
// along the way; the total on disk stays under 2 MiB.
TEST(Log, TheFileKeepsUnderItsLimitWithOneOlderCopy) {
  testing_support::TempDir data;
  const std::string path = data.file(log::fileName);
  log::writeTo(path);
  log::setEcho(false);
  const std::string value(100, 'v');
  for (int i = 0; i < 25000; ++i) log::info("ads: first network request " + std::to_string(i) + " " + value);  // about 2.7 MB
  log::setEcho(true);
  log::writeTo("");
  EXPECT_LT(std::filesystem::file_size(path), 1u << 20);
  EXPECT_LT(std::filesystem::file_size(path + ".1"), 1u << 20);
  // The older copy is more than half the limit, so the file is not rolled over long before it is
  // full.
  EXPECT_GT(std::filesystem::file_size(path + ".1"), 1u << 19);
  EXPECT_NE(data.read(log::fileName).find("request 24999 "), std::string::npos) << "the newest line is in the file";
}

}  // namespace
}  // namespace engine
