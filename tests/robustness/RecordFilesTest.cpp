// The game's record files stay bounded: each under its limit, with one older file kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/RecordFile.hpp"
#include "support/JsonLines.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::TempDir;

// Binary mode keeps the byte count equal to the size on disk. A file that cannot be opened gives
// an empty string, which then fails the caller's comparison.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(RecordFile, StartsANewFileBeforeTheLimitKeepingOneOlderFile) {
  TempDir dir;
  engine::RecordFile record(dir.file("log.txt"), 100);
  std::string all;
  for (int i = 0; i < 40; ++i) {
    const std::string line = "line " + std::to_string(i) + " of the record";  // 18 or 19 bytes with its newline
    ASSERT_TRUE(record.append(line)) << i;
    all += line + "\n";
    EXPECT_LT(std::filesystem::file_size(record.path()), 100u) << i;
  }
  const std::string older = slurp(record.olderPath());
  const std::string newest = slurp(record.path());
  EXPECT_LT(older.size(), 100u);
  // A file is set aside only when the next line has no room, so the older file and the first line
  // of the newer one together reach the limit: 88 + 22 = 110.
  EXPECT_GE(older.size() + newest.size(), 100u) << "the older file was full when it was set aside";
  EXPECT_EQ(all.substr(all.size() - older.size() - newest.size()), older + newest) << "no line lost or split";
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2) << "one older file, never more";
}

TEST(RecordFile, RefusesWhatItCannotWrite) {
  TempDir dir;
  engine::RecordFile small(dir.file("log.txt"), 10);
  // Nine characters and a newline make exactly 10, and a file must stay under its limit. A refused
  // line must not leave an empty file behind either. The line accepted below takes 8 bytes.
  EXPECT_FALSE(small.append("ten bytes"));  // with its newline it would reach the limit
  EXPECT_FALSE(std::filesystem::exists(small.path()));
  EXPECT_TRUE(small.append("nine b."));
  engine::RecordFile nowhere(dir.file("missing/folder/log.txt"));
  EXPECT_FALSE(nowhere.append("a line"));
}

// A player's data folder whose records have grown for months: the next run sets them aside.
TEST(RecordFile, TheGamesAnalyticsAndAdRecordsRotateAtOneMebibyte) {
  TempDir data;
  // Each line takes 47 bytes. At a limit of 1048576 the loop stops after 22310 lines, at 1048570
  // bytes, so the first record the run adds has no room left.
  std::string old;
  while (old.size() < engine::RecordFile::defaultLimit - 16) old += R"({"time":"2026-01-01T00:00:00.000Z","old":true})" "\n";
  for (const char* name : {"analytics.jsonl", "ads.jsonl"}) data.write(name, old);
  const auto run = testing_support::runCommand(std::string(CARPARK_BUILD_DIR) + "/carpark --headless --seed 1 --data-dir '" +
                                               data.str() + "' --script '" + CARPARK_SOURCE_DIR +
                                               "/tests/scripts/first_run.txt'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : {"analytics.jsonl", "ads.jsonl"}) {
    EXPECT_EQ(slurp(data.file(std::string(name) + ".1")), old) << name;
    const auto lines = testing_support::readJsonLines(data.file(name));
    ASSERT_FALSE(lines.empty()) << name;
    // The "old" key marks the lines prepared above, so finding none shows that the run began a new
    // file.
    for (const auto& line : lines) EXPECT_FALSE(line.contains("old")) << name;
    EXPECT_LT(std::filesystem::file_size(data.file(name)), engine::RecordFile::defaultLimit) << name;
  }
}

}  // namespace
