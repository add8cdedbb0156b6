/*
 * Funnels every line through write(), which counts repeats of the previous line under a mutex, and
 * keep(), which echoes and stores it.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {
struct Kept {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::string last;
  std::size_t repeats = 0;  // of `last`, after it was first written
  bool echo = true;
};
Kept& kept() {
  static Kept k;
  return k;
}

void keep(Kept& k, std::string line) {
  if (k.echo) std::fprintf(stderr, "%s\n", line.c_str());
  // At 10000 lines the oldest 5000 go in one erase, so the cost of shifting is paid rarely.
  if (k.lines.size() >= keptLines) k.lines.erase(k.lines.begin(), k.lines.begin() + keptLines / 2);
  k.lines.push_back(std::move(line));
}

void write(std::string line) {
  Kept& k = kept();
  std::lock_guard lock(k.mutex);
  if (!k.lines.empty() && line == k.last) {
    if (++k.repeats < keptRepeats) keep(k, std::move(line));
    return;
  }
  // Five equal lines in a row leave three kept and repeats at 4, so the next different line is
  // preceded by a note of 4 - 3 + 1 = 2 more.
  if (k.repeats >= keptRepeats) {
    keep(k, "(the line before repeated " + std::to_string(k.repeats - keptRepeats + 1) + " more times)");
  }
  k.repeats = 0;
  k.last = line;
  keep(k, std::move(line));
}
}  // namespace

void info(std::string_view line) { write(std::string(line)); }
void error(std::string_view line) { write("error: " + std::string(line)); }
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

}  // namespace engine::log
