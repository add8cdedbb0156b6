#include "engine/store/ProgressStore.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/platform/Saves.hpp"
#include "engine/store/StoreSnapshot.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Integer and float keys share one table so that a key keeps one type and `sqlite3` shows all.
const char* const schema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float')), value NOT NULL) WITHOUT ROWID";

// The name is the path, ".damaged-" and the UTC time to the second. If that is taken, "-2", "-3"
// and so on are tried, so that the rename does not replace a file set aside earlier.
std::string damagedName(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; fs::exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// A row written by another program may hold anything: a kind other than ours, a text, a number
// the type cannot hold. The row's value (kind in column `at`, value after it) as the type asked
// for, or nothing with `why` set.
std::optional<double> fitting(sqlite3_stmt* row, int at, bool wantFloat, std::string& why) {
  const unsigned char* kindText = sqlite3_column_text(row, at);
  const std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
  // The type is asked for before the value is read as a number, because sqlite leaves it undefined
  // after a conversion.
  const int type = sqlite3_column_type(row, at + 1);
  const double value = sqlite3_column_double(row, at + 1);
  const sqlite3_int64 whole = sqlite3_column_int64(row, at + 1);
  if (kind != "int" && kind != "float") {
    why = "has no kind of ours (" + (kindText ? "'" + kind + "'" : std::string("NULL")) + ")";
  } else if (wantFloat != (kind == "float")) {
    // Kinds are not converted into each other: a key stored as the integer 3 is refused when read
    // as a float.
    why = std::string("holds ") + (wantFloat ? "an integer, read as a float" : "a float, read as an integer");
  } else if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
    why = "holds no number";
  } else if (!wantFloat && (type != SQLITE_INTEGER || whole < std::numeric_limits<int>::min() ||
                            whole > std::numeric_limits<int>::max())) {
    why = "holds " + std::to_string(value) + ", not an integer from -2147483648 to 2147483647";
  } else if (wantFloat && !(std::fabs(value) <= std::numeric_limits<float>::max())) {
    // The negated comparison also catches a NaN, for which every ordinary comparison is false.
    why = "holds " + std::to_string(value) + ", out of a float's range";
  } else {
    // A float row may hold a whole number stored as an integer, so 3 reads as 3.0. A double holds
    // every int exactly, so the integer case loses nothing.
    return wantFloat ? value : static_cast<double>(whole);
  }
  return std::nullopt;
}

// SQLite's message, with what the system said when it has a word of its own ("disk I/O error"
// alone does not tell a full disk from a read-only one).
std::string failure(sqlite3* db, int code) {
  if (!db) return sqlite3_errstr(code);
  std::string why = sqlite3_errmsg(db);
  // A missing -shm looked for after the real failure leaves "no such file", which says nothing.
  if (const int err = sqlite3_system_errno(db); err != 0 && err != ENOENT) why += ": " + std::string(std::strerror(err));
  return why;
}

// A folder that takes no new file (a read-only disk, another user's folder) says so.
std::string folderState(const std::string& dir) {
  if (::access(dir.c_str(), W_OK) == 0) return "";
  return "; its folder cannot be written: " + std::string(std::strerror(errno));
}

std::string values(int count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

bool isEmpty(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec || size == 0;
}

}  // namespace

std::unique_ptr<ProgressStore> ProgressStore::open(const std::string& dir) {
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string path = (fs::path(dir) / "progress.db").string();
  store->path_ = path;
  const bool existed = fs::exists(path, ec);
  const bool cutToNothing = existed && isEmpty(path) && isEmpty(path + "-wal");
  std::string why;
  const Opened opened = store->openFile(path, why);
  if (opened == Opened::Yes) {
    if (cutToNothing) {
      log::error("progress store " + path + " was found cut to 0 bytes: the values it held are lost; a new store begins");
    }
    return store;
  }
  store->close();
  std::string said = "progress store " + path;
  if (!existed) {
    said += " cannot be created (" + why + ")";
  } else if (opened == Opened::Damaged) {
    const std::string aside = damagedName(path);
    fs::rename(path, aside, ec);
    if (!ec) {
      // The -wal holds the newest writes and goes with the file; the -shm is only an index of it.
      if (isEmpty(path + "-wal")) {
        fs::remove(path + "-wal", ec);
      } else {
        fs::rename(path + "-wal", aside + "-wal", ec);
      }
      fs::remove(path + "-shm", ec);
      std::string whyNew;
      const bool renewed = store->openFile(path, whyNew) == Opened::Yes;
      if (!renewed) {
        store->close();
        store->openFile(":memory:", whyNew);
        store->unsaved_ = whyNew;
      }
      std::string unread;
      const int recovered = store->recoverFrom(aside, unread);
      log::error(said + " is damaged (" + why + "); moved aside to " + aside + ", starting a new store" +
                 (renewed ? "" : " in memory for this run only (" + whyNew + ")") + " with " +
                 values(recovered) + " recovered from it" + (unread.empty() ? "" : " (" + unread + ")"));
      savesWritten();
      return store;
    }
    said += " is damaged (" + why + ") and cannot be moved aside (" + ec.message() + "); it is left as it is";
  } else {
    said += " cannot be opened for writing now (" + why + folderState(dir) + "); it is left as it is";
  }
  store->openFile(":memory:", why);
  store->unsaved_ = said;
  if (existed) {
    std::string unread;
    const int recovered = store->recoverFrom(path, unread);
    said += ", " + values(recovered) + " read from it" + (unread.empty() ? "" : " (" + unread + ")");
  }
  log::error(said + "; this run's progress is kept in memory and saved once the file takes writes");
  return store;
}

ProgressStore::Opened ProgressStore::openFile(const std::string& path, std::string& why, int busyMs) {
  persistent_ = path != ":memory:";
  // Damage is in the file; anything else (no space, no permission, a lock held, a failing
  // device) is in the way now and leaves the file as it is.
  auto verdict = [&](int code) {
    why = failure(db_, code);
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Opened::Damaged : Opened::NotNow;
  };
  if (const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      rc != SQLITE_OK) {
    return verdict(db_ ? sqlite3_extended_errcode(db_) : rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Until the file is found sound, closing it must not fold its -wal into it: a damaged file is
  // moved aside as it was found, and one that cannot be written now is left as it is.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, busyMs);
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  // WAL with NORMAL sync survives a killed process with every returned write in place.
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return verdict(sqlite3_extended_errcode(db_));
  sqlite3_stmt* check = nullptr;
  // The full check: a quick one passes files whose rows are out of key order, and a lookup by key
  // in such a file finds the wrong row. The store is small, so the full check costs little.
  if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
    return verdict(sqlite3_extended_errcode(db_));
  }
  const bool stepped = sqlite3_step(check) == SQLITE_ROW;
  const std::string result =
      stepped && sqlite3_column_text(check, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (!stepped) return verdict(sqlite3_extended_errcode(db_));
  if (result != "ok") {
    why = "integrity check: " + result;
    return Opened::Damaged;
  }
  if (!exec(schema)) return verdict(sqlite3_extended_errcode(db_));
  if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &read_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         -1, &write_, nullptr) != SQLITE_OK) {
    return verdict(sqlite3_extended_errcode(db_));
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Opened::Yes;
}

// Statements are finalized first, because sqlite3_close() refuses a connection that still has
// some. The pointers are cleared, so a second call, or one after a half-finished openFile(), does
// no harm.
void ProgressStore::close() {
  sqlite3_finalize(read_);
  sqlite3_finalize(write_);
  read_ = write_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

ProgressStore::~ProgressStore() {
  if (!unsaved_.empty()) saveAgain();
  close();
}

// A value that does not fit is refused with an error line and reads as the fallback; the file
// and every other key stay as they are.
std::optional<double> ProgressStore::readRow(const std::string& key, bool wantFloat) {
  // With no database open, every key reads as missing.
  if (!read_) return std::nullopt;
  sqlite3_reset(read_);
  sqlite3_bind_text(read_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(read_);
  std::optional<double> found;
  if (rc == SQLITE_ROW) {
    std::string why;
    found = fitting(read_, 0, wantFloat, why);
    if (!found) log::error("progress store " + path_ + ": key '" + key + "' " + why + "; read as the default");
  } else if (rc != SQLITE_DONE) {
    log::error("progress store " + path_ + ": reading '" + key + "' failed: " + sqlite3_errmsg(db_));
  }
  // Ends the read at once; a statement left on its row would hold its read transaction open.
  sqlite3_reset(read_);
  return found;
}

int ProgressStore::copyRows(sqlite3* from) {
  sqlite3_stmt* rows = nullptr;
  int copied = 0;
  if (sqlite3_prepare_v2(from, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
    // The game keeps about a hundred keys: a file claiming far more is not worth a long start.
    constexpr int maxRows = 10000;
    for (int row = 0; row < maxRows && sqlite3_step(rows) == SQLITE_ROW; ++row) {
      const unsigned char* key = sqlite3_column_text(rows, 0);
      const unsigned char* kind = sqlite3_column_text(rows, 1);
      const bool isFloat = kind && std::string(reinterpret_cast<const char*>(kind)) == "float";
      std::string why;
      const auto value = fitting(rows, 1, isFloat, why);
      if (!key || !value) continue;
      if (put(reinterpret_cast<const char*>(key), isFloat, *value)) ++copied;
    }
  }
  sqlite3_finalize(rows);
  return copied;
}

int ProgressStore::recoverFrom(const std::string& path, std::string& unread) {
  // Read as it stands, in memory: nothing is written, locked or created beside the file.
  const StoreSnapshot snapshot = openSnapshot(path, unread);
  if (!snapshot.db) return 0;
  const int recovered = copyRows(snapshot.db);
  sqlite3_close(snapshot.db);
  return recovered;
}

bool ProgressStore::saveAgain() {
  if (path_.empty() || path_ == ":memory:") return false;
  std::unique_ptr<ProgressStore> file(new ProgressStore());
  file->path_ = path_;
  std::string why;
  // No waiting: a store another program holds is tried again at the next write.
  if (file->openFile(path_, why, 0) != Opened::Yes) return false;
  sqlite3_stmt* count = nullptr;
  int held = -1;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW) {
    held = sqlite3_column_int(count, 0);
  }
  sqlite3_finalize(count);
  if (sqlite3_exec(file->db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // All or nothing: a file that takes some of the values and refuses the rest keeps none of them.
  if (file->copyRows(db_) != held || sqlite3_exec(file->db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(file->db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  close();
  std::swap(db_, file->db_);
  std::swap(read_, file->read_);
  std::swap(write_, file->write_);
  persistent_ = true;
  unsaved_.clear();
  log::info("progress store " + path_ + " can be written again: its " + values(held) + " are saved");
  savesWritten();
  return true;
}

void ProgressStore::keepInMemory(const std::string& why) {
  sqlite3* file = db_;
  sqlite3_finalize(read_);
  sqlite3_finalize(write_);
  read_ = write_ = nullptr;
  db_ = nullptr;
  std::string whyMemory;
  openFile(":memory:", whyMemory);
  const int kept = copyRows(file);
  sqlite3_close(file);
  unsaved_ = "progress store " + path_ + " cannot be written now (" + why + ")";
  log::error(unsaved_ + "; its " + values(kept) +
             " and this run's progress from here on are kept in memory and saved once the file takes writes again");
}

int ProgressStore::getInt(const std::string& key, int fallback) {
  const auto value = readRow(key, false);
  return value ? static_cast<int>(*value) : fallback;
}

float ProgressStore::getFloat(const std::string& key, float fallback) {
  const auto value = readRow(key, true);
  return value ? static_cast<float>(*value) : fallback;
}

bool ProgressStore::put(const std::string& key, bool isFloat, double value) {
  sqlite3_reset(write_);
  sqlite3_bind_text(write_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(write_, 2, isFloat ? "float" : "int", -1, SQLITE_STATIC);
  if (isFloat) {
    sqlite3_bind_double(write_, 3, value);
  } else {
    sqlite3_bind_int64(write_, 3, static_cast<sqlite3_int64>(value));
  }
  const bool done = sqlite3_step(write_) == SQLITE_DONE;
  sqlite3_reset(write_);
  return done;
}

bool ProgressStore::write(const std::string& key, bool isFloat, double value) {
  if (!write_) return false;
  if (!std::isfinite(value)) {
    log::error("progress store " + path_ + ": '" + key + "' was not written: " + std::to_string(value) +
               " is not a number the store keeps");
    return false;
  }
  if (put(key, isFloat, value)) {
    if (persistent_) savesWritten();
    return unsaved_.empty() || saveAgain();
  }
  const std::string why = failure(db_, SQLITE_ERROR);
  if (persistent_) {
    keepInMemory(why);
    put(key, isFloat, value);
  } else {
    log::error("progress store " + path_ + ": writing '" + key + "' failed: " + why);
  }
  return false;
}

bool ProgressStore::setInt(const std::string& key, int value) { return write(key, false, value); }
bool ProgressStore::setFloat(const std::string& key, float value) { return write(key, true, value); }

namespace prefs {
namespace {
ProgressStore* active = nullptr;
}
void use(ProgressStore* store) { active = store; }
ProgressStore& current() {
  if (!active) throw std::logic_error("no progress store in use");
  return *active;
}
int getInt(const std::string& key, int fallback) { return current().getInt(key, fallback); }
float getFloat(const std::string& key, float fallback) { return current().getFloat(key, fallback); }
bool setInt(const std::string& key, int value) { return current().setInt(key, value); }
bool setFloat(const std::string& key, float value) { return current().setFloat(key, value); }
}  // namespace prefs

}  // namespace engine
