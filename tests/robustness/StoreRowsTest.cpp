// Store files written by another program: a valid SQLite file whose rows do not fit. Each row
// that does not fit reads as the default with one error line; the file stays where it is and
// every other value the player earned still reads.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::TempDir;

struct BadRow {
  const char* what;
  const char* kind;   // SQL literals as another program wrote them
  const char* value;
  bool readAsFloat;
  const char* expected;
};

// A store file made without our table's checks, holding one bad row beside a good one.
void writeStore(const std::string& path, const BadRow& row) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql =
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES ('Coins', 'int', 250);"
      "INSERT INTO prefs VALUES ('K', " + std::string(row.kind) + ", " + row.value + ");";
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

class StoreRows : public ::testing::TestWithParam<BadRow> {};

TEST_P(StoreRows, ThatDoNotFitReadAsTheDefaultWithOneErrorLine) {
  TempDir dir;
  writeStore(dir.file("progress.db"), GetParam());
  engine::log::setEcho(false);
  auto store = engine::ProgressStore::open(dir.str());
  const auto before = engine::log::lines().size();
  if (GetParam().readAsFloat) {
    EXPECT_EQ(store->getFloat("K", 0.5f), 0.5f);
  } else {
    EXPECT_EQ(store->getInt("K", 7), 7);
  }
  engine::log::setEcho(true);
  ASSERT_EQ(engine::log::lines().size(), before + 1);
  const std::string line = engine::log::lines().back();
  EXPECT_NE(line.find(dir.file("progress.db") + ": key 'K' "), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
  EXPECT_EQ(store->getInt("Coins"), 250) << "the rest of the store reads";
  EXPECT_EQ(store->path(), dir.file("progress.db")) << "the file is used, not moved aside";
  store->setInt("K", 3);
  EXPECT_EQ(store->getInt("K"), 3) << "a new value replaces the bad one";
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, StoreRows,
    ::testing::Values(BadRow{"kind NULL", "NULL", "5", false, "has no kind of ours (NULL)"},
                      BadRow{"kind NULL read as float", "NULL", "5", true, "has no kind of ours (NULL)"},
                      BadRow{"unknown kind", "'bool'", "1", false, "has no kind of ours ('bool')"},
                      BadRow{"text under an integer key", "'int'", "'lots'", false, "holds no number"},
                      BadRow{"blob under a float key", "'float'", "x'00ff'", true, "holds no number"},
                      BadRow{"1e20 under an integer key", "'int'", "1e20", false, "not an integer from -2147483648"},
                      BadRow{"integer past an int", "'int'", "3000000000", false, "not an integer from -2147483648"},
                      BadRow{"fraction under an integer key", "'int'", "2.5", false, "not an integer from -2147483648"},
                      BadRow{"1e300 under a float key", "'float'", "1e300", true, "out of a float's range"},
                      BadRow{"float read as an integer", "'float'", "0.5", false, "holds a float, read as an integer"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(StoreWrites, ThatNoNumberHoldsAreRefusedAndTheOldValueStays) {
  TempDir dir;
  auto store = engine::ProgressStore::open(dir.str());
  store->setFloat("F", 0.25f);
  engine::log::setEcho(false);
  store->setFloat("F", std::numeric_limits<float>::infinity());
  store->setFloat("F", std::numeric_limits<float>::quiet_NaN());
  engine::log::setEcho(true);
  EXPECT_NE(engine::log::lines().back().find("'F' was not written"), std::string::npos) << engine::log::lines().back();
  EXPECT_EQ(store->getFloat("F"), 0.25f);
}

}  // namespace

namespace {

// A file the fuzzer made: SQLite's quick check passes it, but its rows are out of key order, so a
// lookup by key finds the wrong row. It is moved aside, and what still reads comes back.
TEST(DamagedStore, IsMovedAsideAndEveryValueThatStillReadsIsRecovered) {
  TempDir dir;
  const auto crashes = std::filesystem::path(CARPARK_SOURCE_DIR) / "fuzz/crashes/store_opener";
  const auto damaged = crashes / "crash-172128fd616541b099c9f023592dcbd98830937a";
  ASSERT_TRUE(std::filesystem::exists(damaged));
  std::filesystem::copy_file(damaged, dir.file("progress.db"));
  engine::log::setEcho(false);
  auto store = engine::ProgressStore::open(dir.str());
  engine::log::setEcho(true);
  const std::string line = engine::log::lines().back();
  EXPECT_NE(line.find("row not in PRIMARY KEY order"), std::string::npos) << line;
  EXPECT_NE(line.find("with 3 values recovered from it"), std::string::npos) << line;
  EXPECT_EQ(store->getInt("MVCash"), 250);
  EXPECT_EQ(store->getInt("CurrentLevel"), 3);
  EXPECT_EQ(store->getFloat("AudioListenerValue"), 0.5f);
  store->setInt("MVCash", 12345);
  EXPECT_EQ(store->getInt("MVCash"), 12345);
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.find("progress.db.damaged-") == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      ++aside;
      EXPECT_EQ(std::filesystem::file_size(e.path()), std::filesystem::file_size(damaged)) << "kept as it was";
    }
  }
  EXPECT_EQ(aside, 1);
}

}  // namespace
