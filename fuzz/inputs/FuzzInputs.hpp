// What each fuzz target does with one input. Compiled into the libFuzzer programs (clang, see
// scripts/fuzz) and into the test suite, which replays the seeds and every input that ever
// crashed. An input is handled completely: refusals are fine, a crash or a wrong result is not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Input = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  Input run;
  // Seed files, relative to the source tree: content the game ships, and the scripts it runs.
  std::vector<std::string> seeds;
};

// Where the targets find the game's content (templates, models); before the first input.
void useContent(const std::string& contentDir);
const std::string& contentDir();

const std::vector<Target>& targets();
const Target* findTarget(const std::string& name);

int objectBuilder(const std::uint8_t* data, std::size_t size);
int templateLoader(const std::uint8_t* data, std::size_t size);
int modelLoader(const std::uint8_t* data, std::size_t size);
int scriptParser(const std::uint8_t* data, std::size_t size);
int storeOpener(const std::uint8_t* data, std::size_t size);
int storeSnapshot(const std::uint8_t* data, std::size_t size);
int soundRecipes(const std::uint8_t* data, std::size_t size);

// An empty folder of this process for `target`, emptied again at each call; removed at exit.
std::string scratch(const std::string& target);

}  // namespace fuzz
