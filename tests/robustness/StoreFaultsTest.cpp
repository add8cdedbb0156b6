// A store the disk will not take writes for now (full, read-only, size-limited, held by another
// program) is read as it stands, -wal included, left where it is, and a refused write fails the
// script line that asked for it; only a damaged store is moved aside, and then its -wal is read
// too. Each fault is made for real, as root and as a user alike: a small tmpfs and a read-only
// bind mount inside a user namespace, a file size limit, a lock held by another connection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::runCommand;
using testing_support::TempDir;

// A store whose newest writes are only in its -wal: the writer was killed, and the -shm is gone
// (a restored backup, a cleaned temporary folder), so opening it needs a new -shm.
void killedWriterStore(const std::string& dir) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::log::setEcho(false);
    auto store = engine::ProgressStore::open(dir);
    store->setInt("GameStart", 1);
    store->setInt("HighScore", 250);
    store->setFloat("AudioListenerValue", 0.5f);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  fs::remove(dir + "/progress.db-shm");
  ASSERT_GT(fs::file_size(dir + "/progress.db-wal"), 0u);
}

// What a reader that ignores the -wal sees: the fixture is only a test of the -wal when this is 0.
int highScoreWithoutTheWal(const std::string& dir) {
  sqlite3* db = nullptr;
  sqlite3_stmt* row = nullptr;
  int found = 0;
  const std::string uri = "file:" + dir + "/progress.db?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'HighScore'", -1, &row, nullptr) == SQLITE_OK &&
      sqlite3_step(row) == SQLITE_ROW) {
    found = sqlite3_column_int(row, 0);
  }
  sqlite3_finalize(row);
  sqlite3_close(db);
  return found;
}

std::vector<std::string> movedAside(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  }
  return out;
}

// Whether this machine lets the tests mount a tmpfs and a read-only bind inside a user namespace
// of their own (no privilege needed where user namespaces are enabled).
bool userNamespaces() {
  static const bool can = runCommand("unshare -rm sh -c 'd=$(mktemp -d) && mount -t tmpfs -o size=64k tmpfs \"$d\" && "
                                     "mount --bind \"$d\" \"$d\" && mount -o remount,bind,ro \"$d\"; r=$?; "
                                     "umount \"$d\"; umount \"$d\"; rmdir \"$d\"; exit $r'")
                              .exitCode == 0;
  return can;
}

// One word for sh, whatever it holds (quotes included, so commands nest).
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string gameCommand(const std::string& dataDir, const std::string& script) {
  return std::string(CARPARK_BUILD_DIR) + "/carpark --headless --no-draw --seed 1 --scene MainMenu --data-dir " +
         quoted(dataDir) + " --script " + quoted(script);
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One way of keeping the disk from taking writes. `run` runs a game command with the fault in
// place on the data folder and copies what the folder then holds to `after`.
struct Fault {
  const char* what;
  std::function<std::string(const std::string& data, const std::string& after, const std::string& game)> wrap;
  std::function<const char*()> unavailable;  // why this machine cannot make the fault, or null
};

const char* needsUserNamespaces() { return userNamespaces() ? nullptr : "user namespaces are not available"; }
const char* always() { return nullptr; }

std::vector<Fault> faults() {
  return {
      {"a full disk",
       [](const std::string& data, const std::string& after, const std::string& game) {
         const std::string d = quoted(data);
         return "unshare -rm sh -c " +
                quoted("set -e; mkdir -p /tmp/store-faults-copy-$$; cp -a " + d + "/. /tmp/store-faults-copy-$$/; "
                       "mount -t tmpfs -o size=192k tmpfs " + d + "; cp -a /tmp/store-faults-copy-$$/. " + d + "/; "
                       "rm -rf /tmp/store-faults-copy-$$; cat /dev/zero > " + d + "/filler 2>/dev/null || true; "
                       "set +e; " + game + "; rc=$?; rm -f " + d + "/filler; cp -a " + d + "/. " + quoted(after) +
                       "/; exit $rc");
       },
       needsUserNamespaces},
      {"a read-only folder",
       [](const std::string& data, const std::string& after, const std::string& game) {
         const std::string d = quoted(data);
         return "unshare -rm sh -c " + quoted("set -e; mount --bind " + d + " " + d + "; mount -o remount,bind,ro " + d +
                                              "; set +e; " + game + "; rc=$?; cp -a " + d + "/. " + quoted(after) +
                                              "/; exit $rc");
       },
       needsUserNamespaces},
      {"a file size limit below the -shm's",
       [](const std::string& data, const std::string& after, const std::string& game) {
         return "sh -c " + quoted("trap \"\" XFSZ; (ulimit -f 32; " + game + "); rc=$?; cp -a " + quoted(data) + "/. " +
                                  quoted(after) + "/; exit $rc");
       },
       always},
  };
}

TEST(StoreFaults, AStoreTheDiskCannotWriteNowIsReadWithItsWalAndLeftInPlace) {
  TempDir scripts;
  scripts.write("read.txt", "expect-int HighScore 250\nexpect-float AudioListenerValue 0.5\nquit\n");
  scripts.write("write.txt", "set-int HighScore 300\nquit\n");
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.what);
    if (const char* why = fault.unavailable()) {
      std::printf("[ skipped ] %s: %s\n", fault.what, why);
      continue;
    }
    TempDir data;
    TempDir after;
    killedWriterStore(data.str());
    ASSERT_EQ(highScoreWithoutTheWal(data.str()), 0) << "the fixture's newest values are only in its -wal";

    const auto read = runCommand(fault.wrap(data.str(), after.str(), gameCommand(data.str(), scripts.file("read.txt"))));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(count(read.output, "progress store "), 1) << "said once: " << read.output;
    EXPECT_NE(read.output.find("cannot be opened for writing now"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("3 values read from it"), std::string::npos) << read.output;
    EXPECT_EQ(read.output.find("damaged"), std::string::npos) << read.output;
    EXPECT_TRUE(movedAside(after.str()).empty());

    const auto write = runCommand(fault.wrap(data.str(), after.str(), gameCommand(data.str(), scripts.file("write.txt"))));
    EXPECT_EQ(write.exitCode, 1) << write.output;
    EXPECT_NE(write.output.find("write.txt:1: set-int HighScore 300: not saved: progress store"), std::string::npos)
        << write.output;

    // The fault gone, the next start finds everything the player had.
    EXPECT_TRUE(movedAside(after.str()).empty());
    engine::log::setEcho(false);
    auto store = engine::ProgressStore::open(after.str());
    engine::log::setEcho(true);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("HighScore"), 250);
    EXPECT_EQ(store->getFloat("AudioListenerValue"), 0.5f);
  }
}

// Another program holds the store with an exclusive lock for longer than the game waits.
TEST(StoreFaults, AStoreHeldByAnotherProgramIsReadWithoutWaitingForIt) {
  TempDir data;
  TempDir scripts;
  killedWriterStore(data.str());
  scripts.write("read.txt", "expect-int HighScore 250\nset-int HighScore 300\nquit\n");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(data.file("progress.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto run = runCommand(gameCommand(data.str(), scripts.file("read.txt")));
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("database is locked"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("read.txt:2: set-int HighScore 300: not saved"), std::string::npos) << run.output;
  EXPECT_TRUE(movedAside(data.str()).empty());
  auto store = engine::ProgressStore::open(data.str());
  EXPECT_EQ(store->getInt("HighScore"), 250);
}

// The disk fills while the game runs: the write it refuses fails its line, every earlier write
// is in the file, and the run's later values are still read back in memory.
TEST(StoreFaults, AWriteTheDiskRefusesFailsItsLineAndKeepsEveryEarlierOne) {
  TempDir data;
  std::string script = "# each set-int grows the -wal by a page\n";
  for (int i = 1; i <= 40; ++i) script += "set-int Key" + std::to_string(i) + " " + std::to_string(i) + "\n";
  script += "quit\n";
  data.write("script.txt", script);
  const auto run = runCommand("sh -c " + quoted("trap \"\" XFSZ; ulimit -f 96; " + gameCommand(data.file("store"), data.file("script.txt"))));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(run.output, found, std::regex(R"(script\.txt:(\d+): set-int Key\d+ \d+: not saved: progress store \S+ cannot be written now)")))
      << run.output;
  const int refusedLine = std::stoi(found[1]);
  EXPECT_GT(refusedLine, 2) << "some writes fit";
  EXPECT_EQ(count(run.output, "cannot be written now"), 2) << "once in the log, once for the line: " << run.output;
  auto store = engine::ProgressStore::open(data.file("store"));
  EXPECT_TRUE(movedAside(data.file("store")).empty());
  for (int i = 1; i < refusedLine - 1; ++i) EXPECT_EQ(store->getInt("Key" + std::to_string(i)), i) << "line " << i + 1;
}

// Room on the disk again: the next write saves every value the run kept in memory meanwhile.
TEST(StoreFaults, ValuesKeptInMemoryAreSavedOnceTheFileTakesWritesAgain) {
  TempDir data;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::log::setEcho(false);
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = engine::ProgressStore::open(data.str());
    const bool before = store->setInt("Before", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = fs::file_size(data.file("progress.db-wal"));  // the -wal cannot grow by a page
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool refused = !store->setInt("During", 2) && !store->setInt("During", 3);
    const bool readBack = store->getInt("During") == 3;
    setrlimit(RLIMIT_FSIZE, &unlimited);
    const bool savedAgain = store->setInt("After", 4);
    _exit(before && refused && readBack && savedAgain ? 0 : 1);  // no close: only what was committed counts
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "refused while the limit held, saved once it was lifted";
  auto store = engine::ProgressStore::open(data.str());
  EXPECT_EQ(store->getInt("Before"), 1);
  EXPECT_EQ(store->getInt("During"), 3);
  EXPECT_EQ(store->getInt("After"), 4);
}

TEST(StoreFaults, AStoreCutToNothingIsReportedOnce) {
  TempDir data;
  data.write("progress.db", "");
  engine::log::setEcho(false);
  const auto before = engine::log::lines().size();
  auto store = engine::ProgressStore::open(data.str());
  engine::log::setEcho(true);
  ASSERT_EQ(engine::log::lines().size(), before + 1);
  EXPECT_NE(engine::log::lines().back().find("progress store " + data.file("progress.db") + " was found cut to 0 bytes"),
            std::string::npos)
      << engine::log::lines().back();
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(store->setInt("HighScore", 5));
}

// A store damaged in a page its -wal does not hold: moved aside, and the values only its -wal
// held come back with the rest.
TEST(StoreFaults, ADamagedStoreIsRecoveredWithItsWal) {
  TempDir data;
  {
    auto store = engine::ProgressStore::open(data.str());
    for (int i = 0; i < 400; ++i) store->setInt("key" + std::to_string(i), i);
  }
  killedWriterStore(data.str());
  ASSERT_EQ(highScoreWithoutTheWal(data.str()), 0);
  const auto size = fs::file_size(data.file("progress.db"));
  {
    std::fstream file(data.file("progress.db"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size - 4096 + 8));  // the cells of the last page
    const std::string garbage(2000, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  const auto walSize = fs::file_size(data.file("progress.db-wal"));
  engine::log::setEcho(false);
  auto store = engine::ProgressStore::open(data.str());
  engine::log::setEcho(true);
  const std::string line = engine::log::lines().back();
  EXPECT_NE(line.find("is damaged"), std::string::npos) << line;
  const auto aside = movedAside(data.str());
  ASSERT_EQ(aside.size(), 2u) << "the file and its -wal";
  for (const auto& file : aside) {
    EXPECT_EQ(fs::file_size(file), file.ends_with("-wal") ? walSize : size) << file << ": moved as it was found";
  }
  EXPECT_EQ(store->getInt("HighScore"), 250) << line;
  EXPECT_EQ(store->getFloat("AudioListenerValue"), 0.5f);
  EXPECT_EQ(store->getInt("key1"), 1) << "a value of an undamaged page";
}

}  // namespace
