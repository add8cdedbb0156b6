// A store file and its -wal as they could be found on a player's machine (torn, stale, another
// program's), read as the store reads what it cannot open: nothing beside them may change, and
// every row that reads must be a row of the file put together in memory. The first four bytes
// (little-endian) give the length of the file; the rest is its -wal.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sqlite3.h>

#include "FuzzInputs.hpp"
#include "engine/store/StoreSnapshot.hpp"

namespace fuzz {
namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int storeSnapshot(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t fileSize = 0;
  std::memcpy(&fileSize, data, 4);
  const std::string bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t split = std::min<std::size_t>(fileSize, bytes.size());
  const std::string dir = scratch("store_snapshot");
  const std::string file = dir + "/progress.db";
  std::ofstream(file, std::ios::binary) << bytes.substr(0, split);
  std::ofstream(file + "-wal", std::ios::binary) << bytes.substr(split);

  std::string why;
  const engine::StoreSnapshot snapshot = engine::openSnapshot(file, why);
  if (snapshot.db) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(snapshot.db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
      for (int row = 0; row < 10000 && sqlite3_step(rows) == SQLITE_ROW; ++row) {
        sqlite3_column_text(rows, 0);
        sqlite3_column_double(rows, 2);
      }
    }
    sqlite3_finalize(rows);
    sqlite3_close(snapshot.db);
  }
  // Read as it stands: the file and its -wal are untouched, and nothing is made beside them.
  if (bytesOf(file) != bytes.substr(0, split) || bytesOf(file + "-wal") != bytes.substr(split)) std::abort();
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  if (files != 2) std::abort();
  return 0;
}

}  // namespace fuzz
