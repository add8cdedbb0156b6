// Every fuzz target's seeds and every input that ever crashed one (fuzz/crashes/<target>/),
// run through the same code the fuzzer runs: each must be handled without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, SeedsAndEveryEarlierCrashAreHandled) {
  fuzz::useContent(std::string(CARPARK_BUILD_DIR) + "/content");
  const fuzz::Target& target = GetParam();
  std::vector<fs::path> files;
  for (const auto& seed : target.seeds) addFiles(fs::path(CARPARK_SOURCE_DIR) / seed, files);
  // Counted before the crash files join the list, so that they cannot hide a target whose seeds
  // are missing.
  const auto seeds = files.size();
  addFiles(fs::path(CARPARK_SOURCE_DIR) / "fuzz" / "crashes" / target.name, files);
  std::vector<std::string> inputs;
  for (const auto& f : files) inputs.push_back(readAll(f));
  if (std::string(target.name) == "store_opener") inputs.push_back(gameStore());
  EXPECT_GT(seeds + (std::string(target.name) == "store_opener"), 0u) << "no seeds for " << target.name;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // The generated store is pushed last and has no path, so its index equals files.size() and
    // must not be used on files.
    SCOPED_TRACE(i < files.size() ? files[i].string() : "the game's own store");
    target.run(reinterpret_cast<const std::uint8_t*>(inputs[i].data()), inputs[i].size());
  }
  engine::log::setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Robustness, FuzzReplay, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
