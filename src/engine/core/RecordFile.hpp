// A record file of the data folder (the game's log, its analytics and ad records): lines appended
// one at a time, and bounded: before a line would take the file to its limit, the file becomes
// the one older copy ("NAME.1", replacing the copy before it) and a new file starts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class RecordFile {
 public:
  static constexpr std::uintmax_t defaultLimit = 1024 * 1024;  // bytes, each file stays under it

  explicit RecordFile(std::string path, std::uintmax_t limit = defaultLimit);

  // Appends `line` and a newline; opened per line, so a crash right after cannot lose a line
  // reported written. False when it cannot be written, or when the line alone reaches the limit.
  bool append(std::string_view line);

  const std::string& path() const { return path_; }
  std::string olderPath() const { return path_ + ".1"; }
  std::uintmax_t limit() const { return limit_; }

 private:
  std::string path_;
  std::uintmax_t limit_;
};

}  // namespace engine
