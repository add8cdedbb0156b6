#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine::log {
namespace {
std::vector<std::string>& store() {
  static std::vector<std::string> kept;
  return kept;
}
bool echoOn = true;

void write(std::string line) {
  if (echoOn) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  store().push_back(std::move(line));
}
}  // namespace

void info(std::string_view line) { write(std::string(line)); }
void error(std::string_view line) { write("error: " + std::string(line)); }
const std::vector<std::string>& lines() { return store(); }
bool contains(std::string_view text) {
  for (const auto& l : store()) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}
void setEcho(bool echo) { echoOn = echo; }

}  // namespace engine::log
