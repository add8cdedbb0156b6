/*
 * Appends text lines to a file and moves it aside as the older copy before it can reach the limit.
 */
#include "engine/core/RecordFile.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

RecordFile::RecordFile(std::string path, std::uintmax_t limit) : path_(std::move(path)), limit_(limit) {}

bool RecordFile::append(std::string_view line) {
  const std::uintmax_t adding = line.size() + 1;
  if (adding >= limit_) return false;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path_, ec);
  // With a limit of 100 and 90 bytes on disk, a 9-character line plus newline makes 100 and starts
  // a new file. A missing file sets `ec` and is simply created below.
  if (!ec && size + adding >= limit_) {
    // rename replaces the older copy in one step: a crash leaves either copy whole
    std::filesystem::rename(path_, olderPath(), ec);
    if (ec) return false;
  }
  std::FILE* out = std::fopen(path_.c_str(), "a");
  if (!out) return false;
  bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  written = std::fputc('\n', out) != EOF && written;
  // Buffered bytes may reach the disk only at fclose, so its result counts too.
  return std::fclose(out) == 0 && written;
}

}  // namespace engine
