#include "engine/store/ProgressStore.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/platform/Saves.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Integer and float keys share one table so that a key keeps one type and `sqlite3` shows all.
const char* const schema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float')), value NOT NULL) WITHOUT ROWID";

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
  const int type = sqlite3_column_type(row, at + 1);
  const double value = sqlite3_column_double(row, at + 1);
  const sqlite3_int64 whole = sqlite3_column_int64(row, at + 1);
  if (kind != "int" && kind != "float") {
    why = "has no kind of ours (" + (kindText ? "'" + kind + "'" : std::string("NULL")) + ")";
  } else if (wantFloat != (kind == "float")) {
    why = std::string("holds ") + (wantFloat ? "an integer, read as a float" : "a float, read as an integer");
  } else if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
    why = "holds no number";
  } else if (!wantFloat && (type != SQLITE_INTEGER || whole < std::numeric_limits<int>::min() ||
                            whole > std::numeric_limits<int>::max())) {
    why = "holds " + std::to_string(value) + ", not an integer from -2147483648 to 2147483647";
  } else if (wantFloat && !(std::fabs(value) <= std::numeric_limits<float>::max())) {
    why = "holds " + std::to_string(value) + ", out of a float's range";
  } else {
    return wantFloat ? value : static_cast<double>(whole);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<ProgressStore> ProgressStore::open(const std::string& dir) {
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string path = (fs::path(dir) / "progress.db").string();
  std::string why;
  if (store->openFile(path, why)) return store;

  store->close();
  if (fs::exists(path)) {
    const std::string aside = damagedName(path);
    fs::rename(path, aside, ec);
    if (!ec) {
      for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
      }
      std::string whyNew;
      const bool opened = store->openFile(path, whyNew);
      if (!opened) {
        store->close();
        store->openFile(":memory:", whyNew);
      }
      const int recovered = store->recoverFrom(aside);
      log::error("progress store " + path + " could not be used (" + why + "); moved aside to " + aside +
                 ", starting a new store" + (opened ? "" : " in memory for this run only") + " with " +
                 std::to_string(recovered) + " values recovered from it");
      savesWritten();
      return store;
    } else {
      log::error("progress store " + path + " could not be used (" + why + ") nor moved aside (" + ec.message() +
                 "); it is left untouched");
    }
  } else {
    log::error("progress store " + path + " could not be created (" + why + ")");
  }
  if (!ec && store->openFile(path, why)) return store;
  store->close();
  log::error("progress is kept in memory for this run only");
  store->openFile(":memory:", why);
  return store;
}

bool ProgressStore::openFile(const std::string& path, std::string& why) {
  path_ = path;
  persistent_ = path != ":memory:";
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  auto exec = [&](const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  };
  // WAL with NORMAL sync survives a killed process with every returned write in place.
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return false;
  sqlite3_stmt* check = nullptr;
  // The full check: a quick one passes files whose rows are out of key order, and a lookup by key
  // in such a file finds the wrong row. The store is small, so the full check costs little.
  if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  const bool stepped = sqlite3_step(check) == SQLITE_ROW;
  const std::string verdict =
      stepped && sqlite3_column_text(check, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (verdict != "ok") {
    why = verdict.empty() ? sqlite3_errmsg(db_) : "integrity check: " + verdict;
    return false;
  }
  if (!exec(schema)) return false;
  if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &read_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         -1, &write_, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void ProgressStore::close() {
  sqlite3_finalize(read_);
  sqlite3_finalize(write_);
  read_ = write_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

ProgressStore::~ProgressStore() { close(); }

// A value that does not fit is refused with an error line and reads as the fallback; the file
// and every other key stay as they are.
std::optional<double> ProgressStore::readRow(const std::string& key, bool wantFloat) {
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
  sqlite3_reset(read_);
  return found;
}

int ProgressStore::recoverFrom(const std::string& damaged) {
  // Read-only and immutable: the damaged file stays exactly as it was found.
  sqlite3* db = nullptr;
  sqlite3_stmt* rows = nullptr;
  int recovered = 0;
  std::string uri = "file:";
  for (char c : damaged) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
    // The game keeps about a hundred keys: a file claiming far more is not worth a long start.
    constexpr int maxRows = 10000;
    for (int row = 0; row < maxRows && sqlite3_step(rows) == SQLITE_ROW; ++row) {
      const unsigned char* key = sqlite3_column_text(rows, 0);
      const unsigned char* kind = sqlite3_column_text(rows, 1);
      const bool isFloat = kind && std::string(reinterpret_cast<const char*>(kind)) == "float";
      std::string why;
      const auto value = fitting(rows, 1, isFloat, why);
      if (!key || !value) continue;
      write(reinterpret_cast<const char*>(key), isFloat, *value);
      ++recovered;
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return recovered;
}

int ProgressStore::getInt(const std::string& key, int fallback) {
  const auto value = readRow(key, false);
  return value ? static_cast<int>(*value) : fallback;
}

float ProgressStore::getFloat(const std::string& key, float fallback) {
  const auto value = readRow(key, true);
  return value ? static_cast<float>(*value) : fallback;
}

void ProgressStore::write(const std::string& key, bool isFloat, double value) {
  if (!write_) return;
  if (!std::isfinite(value)) {
    log::error("progress store " + path_ + ": '" + key + "' was not written: " + std::to_string(value) +
               " is not a number the store keeps");
    return;
  }
  sqlite3_reset(write_);
  sqlite3_bind_text(write_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(write_, 2, isFloat ? "float" : "int", -1, SQLITE_STATIC);
  if (isFloat) {
    sqlite3_bind_double(write_, 3, value);
  } else {
    sqlite3_bind_int64(write_, 3, static_cast<sqlite3_int64>(value));
  }
  if (sqlite3_step(write_) != SQLITE_DONE) {
    log::error("progress store " + path_ + ": writing '" + key + "' failed: " + sqlite3_errmsg(db_));
  } else {
    savesWritten();
  }
  sqlite3_reset(write_);
}

void ProgressStore::setInt(const std::string& key, int value) { write(key, false, value); }
void ProgressStore::setFloat(const std::string& key, float value) { write(key, true, value); }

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
void setInt(const std::string& key, int value) { current().setInt(key, value); }
void setFloat(const std::string& key, float value) { current().setFloat(key, value); }
}  // namespace prefs

}  // namespace engine
