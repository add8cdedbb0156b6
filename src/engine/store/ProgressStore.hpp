// The persistent key-value store of the player's progress, on SQLite. Every write is committed
// before it returns. A store that cannot be opened or written now (a full disk, a read-only
// folder, another program holding it) is read as it stands, -wal included, and left where it
// is; this run's values are then kept in memory, each write reports that it was not saved, and
// each write (and the close) tries the file again: once it takes them, every value is saved.
// Only a damaged file is moved aside, and a new store begins with every value it still held.
#pragma once
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class ProgressStore {
 public:
  // Opens "<dir>/progress.db" (creating the folder); never fails: at worst the store lives in
  // memory for this run, and one error line says what happened.
  static std::unique_ptr<ProgressStore> open(const std::string& dir);
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  int getInt(const std::string& key, int fallback = 0);
  float getFloat(const std::string& key, float fallback = 0.0f);
  // False when the value could not be saved to the file (it is still read back this run).
  bool setInt(const std::string& key, int value);
  bool setFloat(const std::string& key, float value);
  const std::string& path() const { return path_; }
  bool persistent() const { return persistent_; }
  // Why this run's writes are not saved; empty while they are.
  const std::string& unsaved() const { return unsaved_; }

 private:
  ProgressStore() = default;
  enum class Opened { Yes, Damaged, NotNow };
  Opened openFile(const std::string& path, std::string& why, int busyMs = 2000);
  void close();
  bool write(const std::string& key, bool isFloat, double value);
  bool put(const std::string& key, bool isFloat, double value);  // the row alone, no policy
  std::optional<double> readRow(const std::string& key, bool wantFloat);
  // Copies every row of another store that reads and fits; how many.
  int copyRows(sqlite3* from);
  // Copies every row the file at `path` still holds, read as it stands; how many, and in
  // `unread` what kept the rest from being read.
  int recoverFrom(const std::string& path, std::string& unread);
  // The file refused a write: from here on this run's values live in memory.
  void keepInMemory(const std::string& why);
  // Writes every value kept in memory to the file in one transaction and goes back to the file;
  // false, with nothing changed, while the file still refuses.
  bool saveAgain();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  std::string path_;
  bool persistent_ = false;
  std::string unsaved_;
};

// Process-wide access for game code: the store of this run.
namespace prefs {
void use(ProgressStore* store);
ProgressStore& current();  // throws std::logic_error when no store was given
int getInt(const std::string& key, int fallback = 0);
float getFloat(const std::string& key, float fallback = 0.0f);
bool setInt(const std::string& key, int value);
bool setFloat(const std::string& key, float value);
}  // namespace prefs

}  // namespace engine
