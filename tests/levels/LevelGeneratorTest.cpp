// The level files are the generator's output: writing every level afresh from its definition
// must give exactly the files the game ships, so nobody edits a level's JSON by hand and a
// definition never drifts from its level. Needs python3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each file the generator wrote against the shipped one of the same name.
void expectSameFiles(const fs::path& written, const fs::path& shipped, std::size_t& compared) {
  for (const auto& entry : fs::directory_iterator(written)) {
    const fs::path twin = shipped / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin << " is written by the generator but not in the game's content";
    EXPECT_TRUE(contents(entry.path()) == contents(twin))
        << twin << " differs from what tools/levelgen/levelgen.py writes: edit its definition and run the generator";
    ++compared;
  }
}

}  // namespace

TEST(LevelGenerator, WritesExactlyTheShippedLevelsAndModels) {
  testing_support::TempDir out;
  const fs::path source(CARPARK_SOURCE_DIR);
  const auto run = testing_support::runCommand("python3 '" + (source / "tools/levelgen/levelgen.py").string() + "' --out '" +
                                               out.str() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::size_t compared = 0;
  expectSameFiles(out.path() / "templates/levels", source / "content/templates/levels", compared);
  expectSameFiles(out.path() / "models", source / "content/models", compared);

  // Every shipped level has a definition, and the other way round.
  std::size_t definitions = 0, levels = 0;
  for (const auto& e : fs::directory_iterator(source / "tools/levelgen/levels")) definitions += e.path().extension() == ".json";
  for (const auto& e : fs::directory_iterator(source / "content/templates/levels")) {
    levels += e.path().filename().string().rfind("Level", 0) == 0;
    EXPECT_TRUE(fs::exists(out.path() / "templates/levels" / e.path().filename()))
        << e.path() << " has no definition in tools/levelgen/levels";
  }
  EXPECT_EQ(definitions, levels);
  EXPECT_EQ(levels, 30u);
  EXPECT_GE(compared, 2 * levels);
}

TEST(LevelGenerator, RefusesTwoObstaclesInsideEachOtherNamingBoth) {
  testing_support::TempDir definitions, out;
  const fs::path source(CARPARK_SOURCE_DIR);
  auto level = nlohmann::json::parse(contents(source / "tools/levelgen/levels/Level00.json"));
  level["hurdles"].push_back({"HurdlePlanter", 16.5, 6.2, 0});  // across the planter at (16, 5), turned
  definitions.write("Level00.json", level.dump());
  const auto run = testing_support::runCommand("python3 '" + (source / "tools/levelgen/levelgen.py").string() + "' --definitions '" +
                                               definitions.str() + "' --out '" + out.str() + "'");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("levelgen: Level00: obstacle HurdlePlanter3 at (16.50, 6.20) overlaps HurdlePlanter1 by "),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(out.path() / "templates/levels/Level00.json"));
}
