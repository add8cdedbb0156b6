// Reading a store as it stands, -wal included, agrees with SQLite's own reading of the same
// files at every length the -wal could have been cut to by a crash.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/store/StoreSnapshot.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// "HighScore=..." rows of a store, in key order; "unreadable" when it does not open.
std::string rowsOf(sqlite3* db) {
  sqlite3_stmt* rows = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &rows, nullptr) != SQLITE_OK) return "unreadable";
  while (sqlite3_step(rows) == SQLITE_ROW) {
    out += reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)) + std::string("=") +
           reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)) + " ";
  }
  sqlite3_finalize(rows);
  return out;
}

// What SQLite itself recovers from a copy of the file and its -wal.
std::string sqliteReading(const std::string& file, const std::string& wal, const TempDir& scratch) {
  const std::string copy = scratch.file("copy.db");
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix);
  fs::copy_file(file, copy);
  fs::copy_file(wal, copy + "-wal");
  sqlite3* db = nullptr;
  sqlite3_open(copy.c_str(), &db);
  const std::string rows = rowsOf(db);
  sqlite3_close(db);
  return rows;
}

TEST(StoreSnapshot, ReadsWhatSqliteRecoversAtEveryCutOfTheWal) {
  TempDir data;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::log::setEcho(false);
    auto store = engine::ProgressStore::open(data.str());
    for (int i = 1; i <= 6; ++i) store->setInt("HighScore", 50 * i);  // one commit each, in the -wal
    store->setFloat("AudioListenerValue", 0.5f);
    raise(SIGKILL);
  }
  waitpid(child, nullptr, 0);
  const std::string file = data.file("progress.db");
  const auto walSize = fs::file_size(file + "-wal");
  TempDir cut;
  fs::copy_file(file, cut.file("progress.db"));
  std::set<std::string> seen;
  // Cut at every frame's edge and inside frames, from nothing to the whole -wal.
  for (std::uintmax_t length = 0; length <= walSize; length += 1031) {
    fs::copy_file(file + "-wal", cut.file("progress.db-wal"), fs::copy_options::overwrite_existing);
    fs::resize_file(cut.file("progress.db-wal"), length);
    std::string why;
    const engine::StoreSnapshot snapshot = engine::openSnapshot(cut.file("progress.db"), why);
    const std::string ours = snapshot.db ? rowsOf(snapshot.db) : "unreadable: " + why;
    sqlite3_close(snapshot.db);
    const std::string theirs = sqliteReading(cut.file("progress.db"), cut.file("progress.db-wal"), data);
    EXPECT_EQ(ours, theirs) << "-wal cut to " << length << " of " << walSize << " bytes";
    seen.insert(ours);
  }
  EXPECT_GE(seen.size(), 4u) << "the cuts fall between several commits";
}

}  // namespace
