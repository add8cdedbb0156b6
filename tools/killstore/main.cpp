// killstore: a writer of the progress store (the engine's own store code, in a child process)
// is killed with SIGKILL at a random moment, again and again. After every kill the store must
// open, pass SQLite's full integrity check, be used in place (never moved aside as damaged) and
// hold every value whose write had returned to the writer.
//   killstore [--kills N] [--dir DIR] [--max-ms MS] [--seed N]
// Prints one line per 100 kills and a last line "kills N, damaged stores D, lost writes L";
// exits 1 when D or L is not 0.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"

namespace {

namespace fs = std::filesystem;

// The keys written in turn: integers that only rise, and a float that follows the same count.
const char* const intKeys[] = {"MVCash", "HighScore", "CurrentLevel"};
const char* const floatKey = "AudioListenerValue";

// The child: opens the store as the game does and writes rising values as fast as it can,
// telling the parent about each write only after it has returned.
[[noreturn]] void writeUntilKilled(const std::string& dir, int reportFd) {
  engine::log::setEcho(false);
  auto store = engine::ProgressStore::open(dir);
  int next = store->getInt(intKeys[0]) + 1;
  for (;; ++next) {
    for (const char* key : intKeys) store->setInt(key, next);
    store->setFloat(floatKey, static_cast<float>(next));
    const ssize_t n = write(reportFd, &next, sizeof next);  // one atomic pipe write per returned round
    if (n != static_cast<ssize_t>(sizeof next)) _exit(3);
  }
}

struct Check {
  bool damaged = false;
  int lost = 0;
  std::string why;
};

// What the killed writer left: checked by SQLite first, then through the store as the game opens it.
// `acknowledged`: the last round the writer reported; `ceiling`: the highest round it could have begun.
Check inspect(const std::string& dir, int acknowledged, int ceiling, int& seen) {
  Check c;
  const std::string path = (fs::path(dir) / "progress.db").string();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    c.damaged = true;
    c.why = "cannot open: " + std::string(db ? sqlite3_errmsg(db) : "?");
  } else {
    sqlite3_stmt* st = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    if (verdict != "ok") {
      c.damaged = true;
      c.why = "integrity check: " + verdict;
    }
  }
  sqlite3_close(db);
  auto store = engine::ProgressStore::open(dir);
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find("progress.db.damaged-") == 0) {
      c.damaged = true;
      c.why += " moved aside as " + entry.path().filename().string();
    }
  }
  // A round after the last acknowledged one may have been written in part or in full.
  for (const char* key : intKeys) {
    const int v = store->getInt(key);
    if (v < acknowledged || v > ceiling) {
      ++c.lost;
      c.why += " " + std::string(key) + "=" + std::to_string(v) + " after " + std::to_string(acknowledged);
    }
  }
  seen = store->getInt(intKeys[0]);
  const float f = store->getFloat(floatKey);
  if (f < static_cast<float>(acknowledged) || f > static_cast<float>(ceiling)) {
    ++c.lost;
    c.why += " " + std::string(floatKey) + "=" + std::to_string(f);
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 500, maxMs = 40;
  std::uint64_t seed = std::random_device{}();
  std::string dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--kills") kills = std::atoi(v.c_str());
    else if (a == "--dir") dir = v;
    else if (a == "--max-ms") maxMs = std::atoi(v.c_str());
    else if (a == "--seed") seed = std::strtoull(v.c_str(), nullptr, 10);
    else {
      std::fprintf(stderr, "usage: killstore [--kills N] [--dir DIR] [--max-ms MS] [--seed N]\n");
      return 2;
    }
  }
  if (argc % 2 == 0 || kills <= 0 || maxMs <= 0) {
    std::fprintf(stderr, "usage: killstore [--kills N] [--dir DIR] [--max-ms MS] [--seed N]\n");
    return 2;
  }
  const bool ownDir = dir.empty();
  if (ownDir) dir = (fs::temp_directory_path() / ("killstore-" + std::to_string(getpid()))).string();
  fs::create_directories(dir);
  engine::log::setEcho(false);
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> delayUs(0, maxMs * 1000);
  int damaged = 0, lost = 0, acknowledged = 0, seen = 0;
  long long rounds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 1; k <= kills; ++k) {
    int fds[2];
    if (pipe(fds) != 0) return 3;
    const pid_t child = fork();
    if (child < 0) return 3;
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(dir, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));  // from start-up to mid-write
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const int before = acknowledged;
    for (int value = 0; read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) acknowledged = value;
    close(fds[0]);
    rounds += acknowledged - before;
    // The writer began at the stored count + 1 and reported every round it finished.
    const Check c = inspect(dir, acknowledged, std::max(acknowledged, seen) + 1, seen);
    if (c.damaged || c.lost) {
      damaged += c.damaged;
      lost += c.lost;
      std::printf("kill %d: %s\n", k, c.why.c_str());
    }
    if (k % 100 == 0) std::printf("kills %d, damaged stores %d, lost writes %d\n", k, damaged, lost);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("kills %d, damaged stores %d, lost writes %d (%lld acknowledged write rounds, %.1f s, seed %llu)\n",
              kills, damaged, lost, rounds, seconds, static_cast<unsigned long long>(seed));
  if (ownDir) fs::remove_all(dir);
  return damaged == 0 && lost == 0 ? 0 : 1;
}
