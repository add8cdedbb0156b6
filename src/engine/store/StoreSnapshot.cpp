/*
 * Builds a read-only copy of a store in memory from the raw bytes of its file and -wal, so that
 * SQLite never opens either of them on disk. Both are read whole, the committed pages of the -wal
 * are laid over the file's bytes, and SQLite is given the result as a database. On success the
 * caller owns the handle and closes it; on failure the handle is null and `why` tells the reason.
 */
#include "engine/store/StoreSnapshot.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <sqlite3.h>

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

std::optional<Bytes> readWhole(const std::string& path, std::uintmax_t limit, std::string& why) {
  // Opening at the end makes tellg() the file's size, so the limit is checked before any memory is
  // taken.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    why = path + " cannot be read (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  const auto size = static_cast<std::uintmax_t>(in.tellg());
  if (size > limit) {
    why = path + " holds " + std::to_string(size) + " bytes, more than a store of ours";
    return std::nullopt;
  }
  Bytes bytes(size);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    why = path + " cannot be read to its end";
    return std::nullopt;
  }
  return bytes;
}

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The -wal's running checksum: pairs of 32-bit words, read in the byte order its magic names.
void checksum(const unsigned char* data, std::size_t size, bool bigEndianWords, std::array<std::uint32_t, 2>& sum) {
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (bigEndianWords) {
      a = bigEndian(data + at);
      b = bigEndian(data + at + 4);
    } else {
      std::memcpy(&a, data + at, 4);
      std::memcpy(&b, data + at + 4, 4);
    }
    // The second sum uses the first one already updated, so the order matters: from {0, 0} the
    // words 1, 2 give {1, 3}, then 3, 4 give {7, 14}. Unsigned wrap-around is part of the sum.
    sum[0] += a + sum[1];
    sum[1] += b + sum[0];
  }
}

// Lays the committed frames of `wal` over `file`: frames after the last commit, or past a frame
// whose salt or checksum does not match, were never committed and are left out, and so is a
// commit that would make the file larger than `limit`. How many frames.
int applyWal(const Bytes& wal, Bytes& file, std::uintmax_t limit) {
  constexpr std::size_t headerSize = 32;
  constexpr std::size_t frameHeaderSize = 24;
  if (wal.size() < headerSize) return 0;
  const std::uint32_t magic = bigEndian(wal.data());
  if (magic != 0x377f0682 && magic != 0x377f0683) return 0;
  const bool bigEndianWords = (magic & 1) != 0;
  const std::uint32_t pageSize = bigEndian(wal.data() + 8);
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0.
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return 0;
  std::array<std::uint32_t, 2> sum{0, 0};
  // `sum` is not reset after the header: each frame continues from it, so a frame matches only if
  // everything before it does.
  checksum(wal.data(), 24, bigEndianWords, sum);
  if (sum[0] != bigEndian(wal.data() + 24) || sum[1] != bigEndian(wal.data() + 28)) return 0;

  struct Frame {
    std::uint32_t page;
    std::size_t at;
  };
  std::vector<Frame> pending;
  int committed = 0;
  // With 4096-byte pages the frames start at 32, 4152, 8272; one cut short at the end is not read.
  for (std::size_t at = headerSize; at + frameHeaderSize + pageSize <= wal.size(); at += frameHeaderSize + pageSize) {
    const unsigned char* header = wal.data() + at;
    if (std::memcmp(header + 8, wal.data() + 16, 8) != 0) break;  // a frame of an earlier round of the -wal
    checksum(header, 8, bigEndianWords, sum);
    checksum(header + frameHeaderSize, pageSize, bigEndianWords, sum);
    if (sum[0] != bigEndian(header + 16) || sum[1] != bigEndian(header + 20)) break;
    const std::uint32_t page = bigEndian(header);
    // Pages count from 1, so 0 would wrap the offset below; page 3 of 4096 bytes goes to offset
    // 8192. The product is widened first so that it cannot wrap in 32 bits.
    if (page == 0 || std::uintmax_t{page} * pageSize > limit) break;
    pending.push_back({page, at + frameHeaderSize});
    // Only a commit frame has a nonzero count here. Until one comes, frames just wait in
    // `pending`; they are applied in order, so the newest copy of a page wins.
    if (const std::uint32_t pagesAfterCommit = bigEndian(header + 4); pagesAfterCommit != 0) {
      if (std::uintmax_t{pagesAfterCommit} * pageSize > limit) break;
      for (const Frame& frame : pending) {
        const std::size_t offset = std::size_t{frame.page - 1} * pageSize;
        if (file.size() < offset + pageSize) file.resize(offset + pageSize);
        std::memcpy(file.data() + offset, wal.data() + frame.at, pageSize);
      }
      // The commit also sets the database's size, which cuts off pages left over when it shrank.
      file.resize(std::size_t{pagesAfterCommit} * pageSize);
      committed += static_cast<int>(pending.size());
      pending.clear();
    }
  }
  return committed;
}

}  // namespace

StoreSnapshot openSnapshot(const std::string& path, std::string& why, std::uintmax_t limit) {
  StoreSnapshot snapshot;
  auto file = readWhole(path, limit, why);
  if (!file) return snapshot;
  std::string walWhy;
  // A -wal that cannot be read does not fail the snapshot: the file's own bytes are then used
  // alone.
  if (const auto wal = readWhole(path + "-wal", limit, walWhy)) snapshot.walFrames = applyWal(*wal, *file, limit);
  // Tested after the -wal is applied, since a file of 0 bytes can get all its pages from there.
  if (file->empty()) {
    why = path + " is empty";
    return snapshot;
  }
  // The pages now hold every committed write; the copy in memory keeps no -wal of its own.
  if (file->size() >= 20 && file->at(18) == 2 && file->at(19) == 2) (*file)[18] = (*file)[19] = 1;

  if (sqlite3_open_v2(":memory:", &snapshot.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = "no memory for a copy of " + path;
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(snapshot.db);
    snapshot.db = nullptr;
    return snapshot;
  }
  // The buffer must come from SQLite's allocator: FREEONCLOSE passes it to SQLite, which frees it
  // on close and also when deserializing fails, so it is not freed here.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(file->size()));
  if (!copy) {
    why = "no memory for a copy of " + path;
  } else {
    std::memcpy(copy, file->data(), file->size());
    const int rc = sqlite3_deserialize(snapshot.db, "main", copy, static_cast<sqlite3_int64>(file->size()),
                                       static_cast<sqlite3_int64>(file->size()),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc == SQLITE_OK) return snapshot;
    why = path + " cannot be opened in memory (" + sqlite3_errstr(rc) + ")";
  }
  sqlite3_close(snapshot.db);
  snapshot.db = nullptr;
  return snapshot;
}

}  // namespace engine
