// Reads a store file as it stands, its -wal included, without writing, locking or creating
// anything: the file, its -wal and its folder may be read-only, on a full disk or damaged. The
// file and the committed frames of its -wal are put together in memory and opened there.
#pragma once
#include <cstdint>
#include <string>

struct sqlite3;

namespace engine {

struct StoreSnapshot {
  sqlite3* db = nullptr;  // in memory; the caller closes it with sqlite3_close
  int walFrames = 0;      // committed frames of the -wal laid over the file
};

// The file must hold at most `limit` bytes (the -wal too); `why` says what stood in the way.
StoreSnapshot openSnapshot(const std::string& path, std::string& why, std::uintmax_t limit = 64u << 20);

}  // namespace engine
