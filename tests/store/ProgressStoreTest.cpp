// The progress store: defaults, types, persistence, a killed process, a damaged file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "support/TempDir.hpp"

using engine::ProgressStore;
using testing_support::TempDir;

namespace {
// Opens the progress store on folders in different states and checks what can be read, what is
// written and which files are left behind. Each test has a temporary folder of its own, and
// opening the store a second time there stands for the next start of the game. A damaged database
// is recognised by the renamed copy beside the new one, which this helper finds by its prefix. Log
// echo is off around the openings that are expected to report an error.
std::vector<std::string> damagedFiles(const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().filename().string().find("progress.db.damaged-") == 0) out.push_back(e.path().string());
  }
  return out;
}
}  // namespace

TEST(ProgressStore, MissingKeysReadAsZeroOrTheDefaultAndValuesRoundTrip) {
  TempDir dir;
  auto store = ProgressStore::open(dir.str());
  EXPECT_EQ(store->getInt("HighScore"), 0);
  EXPECT_EQ(store->getFloat("AudioListenerValue"), 0.0f);
  EXPECT_EQ(store->getInt("POLICY", 0), 0);
  EXPECT_EQ(store->getInt("Other", 7), 7);
  // The smallest int, spelled as a subtraction because 2147483648 by itself does not fit an int.
  store->setInt("HighScore", -2147483647 - 1);
  store->setFloat("AudioListenerValue", 0.3f);
  EXPECT_EQ(store->getInt("HighScore"), -2147483647 - 1);
  EXPECT_EQ(store->getFloat("AudioListenerValue"), 0.3f) << "a float comes back bit for bit";
  store->setInt("HighScore", 20);
  EXPECT_EQ(store->getInt("HighScore"), 20) << "a write replaces the earlier value";
  EXPECT_TRUE(store->persistent());
}

TEST(ProgressStore, KeysAreDataNeverSql) {
  TempDir dir;
  auto store = ProgressStore::open(dir.str());
  // Pasted into a statement, this key would close the literal and drop the table. The later write
  // and both reads show that the table still stands.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  store->setInt(hostile, 5);
  store->setInt("UnlockR0", 1);
  EXPECT_EQ(store->getInt(hostile), 5);
  EXPECT_EQ(store->getInt("UnlockR0"), 1);
  EXPECT_EQ(store->getInt("unlockr0"), 0) << "keys are case-sensitive";
}

TEST(ProgressStore, ValuesOutliveTheProcessEvenWhenItIsKilledRightAfterAWrite) {
  TempDir dir;
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Opened in the child after the fork, since an SQLite connection must not be carried across
      // one. The parent opens the store only when all children are gone.
      auto store = ProgressStore::open(dir.str());
      // Each round builds on the one before, so five rounds give 100 and a single lost write would
      // leave less. The float ends at 0.25 times 4, the last round's number.
      store->setInt("HighScore", store->getInt("HighScore") + 20);
      store->setFloat("AudioListenerValue", 0.25f * round);
      raise(SIGKILL);  // no destructor, no close: only what the write committed is there
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  auto store = ProgressStore::open(dir.str());
  EXPECT_EQ(store->getInt("HighScore"), 100);
  EXPECT_EQ(store->getFloat("AudioListenerValue"), 1.0f);
  EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST(ProgressStore, DamagedFileIsMovedAsideUntouchedAndANewStoreBegins) {
  TempDir dir;
  // A full 4096 bytes, but without the header an SQLite file begins with.
  const std::string garbage(4096, '\x5a');
  dir.write("progress.db", garbage);
  engine::log::setEcho(false);
  auto store = ProgressStore::open(dir.str());
  engine::log::setEcho(true);
  ASSERT_TRUE(store->persistent());
  EXPECT_EQ(store->getInt("HighScore"), 0);
  store->setInt("HighScore", 3);
  EXPECT_EQ(store->getInt("HighScore"), 3);

  const auto aside = damagedFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside.front(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "the damaged file is kept as it was";
  // The last log line is still the one from opening, as long as the reads and writes in between
  // log nothing.
  const auto& line = engine::log::lines().back();
  EXPECT_NE(line.find("error: progress store " + dir.file("progress.db")), std::string::npos) << line;
  EXPECT_NE(line.find("moved aside to " + aside.front()), std::string::npos) << line;
}

TEST(ProgressStore, TruncatedDatabaseIsMovedAside) {
  TempDir dir;
  {
    auto store = ProgressStore::open(dir.str());
    // Enough rows to make the database larger than the 6000 bytes it is cut to below.
    for (int i = 0; i < 500; ++i) store->setInt("key" + std::to_string(i), i);
  }
  // A write-ahead log left behind could supply the pages that the cut removes.
  std::filesystem::remove(dir.file("progress.db-wal"));
  std::filesystem::resize_file(dir.file("progress.db"), 6000);  // header intact, pages missing
  engine::log::setEcho(false);
  auto store = ProgressStore::open(dir.str());
  engine::log::setEcho(true);
  EXPECT_EQ(damagedFiles(dir).size(), 1u);
  EXPECT_EQ(store->getInt("key3"), 0);
  store->setInt("key3", 9);
  EXPECT_EQ(store->getInt("key3"), 9);
}

TEST(ProgressStore, UnusableFolderFallsBackToMemoryWithoutCrashing) {
  TempDir dir;
  // A path through a regular file cannot become a folder for any user, whereas missing permissions
  // would not stop a privileged one.
  dir.write("blocker", "a file where the data folder should be");
  engine::log::setEcho(false);
  auto store = ProgressStore::open(dir.file("blocker"));
  engine::log::setEcho(true);
  EXPECT_FALSE(store->persistent());
  store->setInt("HighScore", 4);
  EXPECT_EQ(store->getInt("HighScore"), 4);
}
