/*
 * Writes each line to standard error, an optional file and an in-memory list, all held in one
 * shared state that the first use creates. The public functions prefix the level's mark and hand
 * over to write(), which filters repeats under the mutex before keep() stores the line.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/RecordFile.hpp"

namespace engine::log {
namespace {
enum class Level { Info, Warning, Error };

struct Kept {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::string last;
  std::size_t repeats = 0;  // of `last`, after it was first written
  Level lastLevel = Level::Info;
  bool echo = true;
  bool verbose = false;
  std::unique_ptr<RecordFile> file;
};
Kept& kept() {
  static Kept k;
  return k;
}

void keep(Kept& k, Level level, std::string line) {
  if (k.echo && (k.verbose || level != Level::Info)) std::fprintf(stderr, "%s\n", line.c_str());
  // A log that cannot be written (a full disk) costs the game nothing: the line is still kept.
  if (k.file) k.file->append(line);
  // At 10000 lines the oldest 5000 go at once, so the costly shift of the vector happens once per
  // 5000 lines rather than on each new one.
  if (k.lines.size() >= keptLines) k.lines.erase(k.lines.begin(), k.lines.begin() + keptLines / 2);
  k.lines.push_back(std::move(line));
}

void write(Level level, std::string line) {
  Kept& k = kept();
  std::lock_guard lock(k.mutex);
  // The emptiness test lets an empty first line through, since `last` starts out empty too.
  if (!k.lines.empty() && line == k.last) {
    if (++k.repeats < keptRepeats) keep(k, level, std::move(line));
    return;
  }
  // Ten equal lines leave `repeats` at 9: three were kept, so the note says 9 - 3 + 1 = 7 more. It
  // appears when a different line arrives, at the level of the repeated one.
  if (k.repeats >= keptRepeats) {
    keep(k, k.lastLevel, "(the line before repeated " + std::to_string(k.repeats - keptRepeats + 1) + " more times)");
  }
  k.repeats = 0;
  k.last = line;
  k.lastLevel = level;
  keep(k, level, std::move(line));
}
}  // namespace

void info(std::string_view line) { write(Level::Info, std::string(line)); }
void warning(std::string_view line) { write(Level::Warning, "warning: " + std::string(line)); }
void error(std::string_view line) { write(Level::Error, "error: " + std::string(line)); }
const std::vector<std::string>& lines() { return kept().lines; }
bool contains(std::string_view text) {
  for (const auto& l : kept().lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}
void setEcho(bool echo) {
  std::lock_guard lock(kept().mutex);
  kept().echo = echo;
}
void setVerbose(bool verbose) {
  std::lock_guard lock(kept().mutex);
  kept().verbose = verbose;
}
void writeTo(const std::string& path) {
  std::lock_guard lock(kept().mutex);
  kept().file = path.empty() ? nullptr : std::make_unique<RecordFile>(path);
}

}  // namespace engine::log
