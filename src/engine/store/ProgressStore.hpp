// The persistent key-value store of the player's progress, on SQLite. Every write is committed
// before it returns; a damaged or unreadable file is moved aside and a new store begins with
// every value that could still be read from it.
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
  // memory for this run, and an error line says so.
  static std::unique_ptr<ProgressStore> open(const std::string& dir);
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  int getInt(const std::string& key, int fallback = 0);
  float getFloat(const std::string& key, float fallback = 0.0f);
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  const std::string& path() const { return path_; }
  bool persistent() const { return persistent_; }

 private:
  ProgressStore() = default;
  bool openFile(const std::string& path, std::string& why);
  void close();
  void write(const std::string& key, bool isFloat, double value);
  std::optional<double> readRow(const std::string& key, bool wantFloat);
  // Copies every row of a damaged store that still reads and fits; how many.
  int recoverFrom(const std::string& damaged);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  std::string path_;
  bool persistent_ = false;
};

// Process-wide access for game code: the store of this run.
namespace prefs {
void use(ProgressStore* store);
ProgressStore& current();  // throws std::logic_error when no store was given
int getInt(const std::string& key, int fallback = 0);
float getFloat(const std::string& key, float fallback = 0.0f);
void setInt(const std::string& key, int value);
void setFloat(const std::string& key, float value);
}  // namespace prefs

}  // namespace engine
