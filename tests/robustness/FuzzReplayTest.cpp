// Every fuzz target's seeds and every input that ever crashed one (fuzz/crashes/<target>/),
// run through the same code the fuzzer runs: each must be handled without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "inputs/FuzzInputs.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// Feeds stored inputs to every fuzz target through its own run function, one parameterised test
// per target. The test gathers the seed files first and the target's crash files after them, reads
// them all into memory in that order and passes each to the target. Nothing is asserted about what
// a target does with an input: the test holds as long as the calls return. The target named
// store_opener gets one more input, a store written on the spot.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void addFiles(const fs::path& dir, std::vector<fs::path>& out) {
  // A target that has never crashed may have no folder, which adds nothing here instead of
  // throwing from the iterator.
  if (!fs::is_directory(dir)) return;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) out.push_back(entry.path());
  }
}

// A store as the game leaves it, for the store opener's seed.
std::string gameStore() {
  testing_support::TempDir dir;
  {
    auto store = engine::ProgressStore::open(dir.str());
    store->setInt("MVCash", 250);
    store->setInt("CurrentLevel", 3);
    store->setFloat("AudioListenerValue", 0.5f);
  }
  // The inner block has to end first, since the store is closed by its destructor. Removing a file
  // that is not there is no error.
  fs::remove(dir.file("progress.db-wal"));  // checkpointed at close
  return readAll(dir.file("progress.db"));
}

// A store whose writer was killed, with its -wal, framed as the snapshot reader's input: the
// file's length in four little-endian bytes, the file, the -wal.
std::string killedStoreWithItsWal() {
  testing_support::TempDir dir;
  const pid_t child = fork();
  if (child == 0) {
    engine::log::setEcho(false);
    auto store = engine::ProgressStore::open(dir.str());
    store->setInt("MVCash", 250);
    store->setFloat("AudioListenerValue", 0.5f);
    raise(SIGKILL);
  }
  waitpid(child, nullptr, 0);
  const std::string file = readAll(dir.file("progress.db"));
  const auto size = static_cast<std::uint32_t>(file.size());
  std::string framed(4, '\0');
  for (int i = 0; i < 4; ++i) framed[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xff);
  return framed + file + readAll(dir.file("progress.db-wal"));
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, SeedsAndEveryEarlierCrashAreHandled) {
  fuzz::useContent(std::string(CARPARK_BUILD_DIR) + "/content");
  const fuzz::Target& target = GetParam();
  std::vector<fs::path> files;
  for (const auto& seed : target.seeds) addFiles(fs::path(CARPARK_SOURCE_DIR) / seed, files);
  const auto seeds = files.size();
  addFiles(fs::path(CARPARK_SOURCE_DIR) / "fuzz" / "crashes" / target.name, files);
  std::vector<std::string> inputs;
  for (const auto& f : files) inputs.push_back(readAll(f));
  const std::string name = target.name;
  if (name == "store_opener") inputs.push_back(gameStore());
  if (name == "store_snapshot") inputs.push_back(killedStoreWithItsWal());
  EXPECT_GT(seeds + (name == "store_opener" || name == "store_snapshot"), 0u) << "no seeds for " << name;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i < files.size() ? files[i].string() : "a store the game wrote");
    target.run(reinterpret_cast<const std::uint8_t*>(inputs[i].data()), inputs[i].size());
  }
  engine::log::setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Robustness, FuzzReplay, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
