// A player pointed at a broken level, through the game's own screens in a headless run that draws
// nothing: tests/scripts/broken_level.txt, with a Level05 that keeps three of its cash spawn points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "levels/GameContent.hpp"
#include "support/GameLog.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Searches depth first and edits the matched object in place through the reference, stopping at
// the first match. The matched array must hold at least three children, since the erase starts at
// begin() + 3.
bool keepThreeSpawnPoints(json& object) {
  if (object.value("name", "") == "CashSpawnPoints" && object.contains("children")) {
    object["children"].erase(object["children"].begin() + 3, object["children"].end());
    return true;
  }
  if (!object.contains("children")) return false;
  for (auto& child : object["children"]) {
    if (keepThreeSpawnPoints(child)) return true;
  }
  return false;
}

}  // namespace

TEST(BrokenLevelJourney, ThePlayerIsToldAndGoesBackToLevelSelectionWithProgressKept) {
  testing_support::TempDir content, data;
  levels_test::linkGameContentWithoutLevels(content);
  const fs::path levels = fs::path(CARPARK_BUILD_DIR) / "content/templates/levels";
  for (const auto& e : fs::directory_iterator(levels)) {
    // Level05 gets no link because the altered copy is written under that same name below.
    if (e.path().filename() != "Level05.json")
      fs::create_symlink(e.path(), content.path() / "templates/levels" / e.path().filename());
  }
  json level = json::parse(std::ifstream(levels / "Level05.json"));
  // If the search found nothing the level would stay whole and the run would prove nothing, so the
  // test stops here. The search begins at the first root object.
  ASSERT_TRUE(keepThreeSpawnPoints(level["objects"][0]));
  content.write("templates/levels/Level05.json", level.dump(1));

  const auto run = testing_support::runCommand(
      std::string(CARPARK_BUILD_DIR) + "/carpark --no-draw --seed 1 --content '" + content.str() + "' --data-dir '" +
      data.str() + "' --script '" + CARPARK_SOURCE_DIR + "/tests/scripts/broken_level.txt'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The log in the data folder must hold this line, which shows that --no-draw reached the game.
  EXPECT_NE(testing_support::gameLog(data).find("drawing is off in this run: --no-draw"), std::string::npos) << run.output;
}
