// The level validator run as a designer runs it: on the game's levels, and on small broken level
// files that each must give the line naming what is wrong; the driving scene, pointed at the same
// broken file, refuses it with the same lines and lets the player leave with progress intact.
// Needs the built levelcheck binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Text.hpp"
#include "levels/GameContent.hpp"
#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

using nlohmann::json;
using testing_support::TempDir;

namespace {

using Run = testing_support::CommandRun;

// Arguments go onto the command line as they are, so a caller quotes a path that needs it. An
// absent binary gives exit code -1, which matches neither the 0 nor the 1 the tests expect, and
// the message shows up through run.output.
Run levelcheck(const std::string& arguments) {
  const std::string binary = std::string(CARPARK_BUILD_DIR) + "/tools/levelcheck/levelcheck";
  if (!std::filesystem::exists(binary)) return {-1, binary + " is not built"};
  return testing_support::runCommand(binary + " " + arguments);
}

// The default centre suits a volume 2.5 m high: 1.25 up puts its foot on the ground. Volumes of
// another height pass their own centre, as the cone's warning zone does with 0.75 for a height of
// 1.5.
json trigger(json size, json center = json::array({0, 1.25, 0})) {
  return {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", center}, {"size", size}};
}

json bay(const std::string& name, json position, double yaw, bool active) {
  json markers = json::array();
  const char* tags[] = {"P1", "P2", "P3", "P4"};
  // Offsets of the marker centres from the bay's middle, in metres. Each marker is 0.3 m wide, so
  // its inner edge lies at 0.7 - 0.15 = 0.55 m sideways and 1.4 - 0.15 = 1.25 m lengthways. A 1.70
  // x 4.00 m car reaches 0.85 and 2.00 m, which leaves 0.30 and 0.75 m to spare.
  const double corners[4][2] = {{-0.7, 1.4}, {0.7, 1.4}, {0.7, -1.4}, {-0.7, -1.4}};
  for (int i = 0; i < 4; ++i) {
    markers.push_back({{"name", tags[i]}, {"tag", tags[i]}, {"position", {corners[i][0], 0.75, corners[i][1]}},
                       {"components", {trigger({0.3, 1.5, 0.3}, {0, 0, 0})}}});
  }
  json b = {{"name", name}, {"position", position}, {"rotation", {0, yaw, 0}}, {"children", markers}};
  if (!active) b["active"] = false;
  return b;
}

// The collider names no size, so the scale alone sets the extent: WallNorth at z 12.3 with depth
// 0.6 runs from 12.0 to 12.6.
json solid(const std::string& name, json position, json scale) {
  return {{"name", name}, {"position", position}, {"scale", scale},
          {"components", {{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}}}}};
}

// A 24 x 24 m walled yard holding one of everything, which the validator passes.
json tinyLevel() {
  json spawns = json::array();
  for (int i = 0; i < 5; ++i) spawns.push_back({{"name", "Cash" + std::to_string(i + 1)}, {"position", {-4 + 2 * i, 0.6, -3}}});
  // The order matters to the table below, whose expected lines hold array indices: Checkpoint is
  // child 8, Cone is child 9, and an object pushed on the end becomes child 12. A new child placed
  // before these changes those lines.
  json children = {
      {{"name", "Ground"}, {"position", {0, -0.25, 0}}, {"scale", {40, 0.5, 40}}, {"components", {{{"type", "BoxCollider"}}}}},
      solid("WallNorth", {0, 0.6, 12.3}, {25.2, 1.2, 0.6}),
      solid("WallSouth", {0, 0.6, -12.3}, {25.2, 1.2, 0.6}),
      solid("WallWest", {-12.3, 0.6, 0}, {0.6, 1.2, 24}),
      solid("WallEast", {12.3, 0.6, 0}, {0.6, 1.2, 24}),
      {{"name", "OffEast"}, {"tag", "GO"}, {"position", {10.5, 1.25, 0}}, {"scale", {3, 2.5, 24}},
       {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}},
      {{"name", "TotalParkings"}, {"children", {bay("Bay1", {0, 0, 7}, 0, true), bay("Bay2", {-6, 0, 7}, 90, false)}}},
      {{"name", "Start"}, {"tag", "PlayerPos"}, {"position", {0, 0, -8}}},
      {{"name", "Checkpoint"}, {"tag", "life"}, {"components", {trigger({6, 2.5, 1})}},
       {"children", {{{"name", "Respawn"}, {"position", {0, 0, 1}}}, {{"name", "Effect"}, {"active", false}}}}},
      {{"name", "Cone"}, {"tag", "hurdle"}, {"position", {6, 0, -8}},
       {"components", {{{"type", "BoxCollider"}, {"center", {0, 0.4, 0}}, {"size", {0.4, 0.8, 0.4}}}, {{"type", "MeshRenderer"}, {"mesh", "cone"}}}},
       {"children", {{{"name", "warning"}, {"tag", "hurdle"}, {"components", {trigger({1.6, 1.5, 1.6}, {0, 0.75, 0})}}}}}},
      {{"name", "Finish"}, {"tag", "finish"}, {"position", {-6, 0, -8}}, {"components", {trigger({4, 2.5, 1})}},
       {"children", {{{"name", "Burst"}, {"active", false}}}}},
      {{"name", "CashSpawnPoints"}, {"children", spawns}},
  };
  return {{"objects", {{{"name", "Tiny"}, {"children", children}}}}};
}

// Looks only at direct children of the first root object and returns a reference, so a case edits
// the level itself. Adding to the children array can invalidate that reference. A name that is not
// there throws, which fails the test instead of leaving the level as it was.
json& child(json& level, const std::string& name) {
  for (auto& c : level["objects"][0]["children"]) {
    if (c["name"] == name) return c;
  }
  throw std::runtime_error("no child " + name);
}

struct BrokenCase {
  const char* what;
  // Gets a fresh tinyLevel() for each case, so edits do not add up.
  std::function<void(json&)> breakIt;
  // Text looked for anywhere in the checker's output. It may stop before the end of the line, as
  // the refused template's does after "is refused: ".
  const char* line;
};
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

const BrokenCase brokenCases[] = {
    {"a bay without its third marker",
     [](json& l) { child(l, "TotalParkings")["children"][1]["children"].erase(2); },
     "Level00.json: TotalParkings/Bay2: no marker tagged \"P3\""},
    {"two start markers",
     [](json& l) { l["objects"][0]["children"].push_back({{"name", "Start2"}, {"tag", "PlayerPos"}, {"position", {3, 0, -8}}}); },
     "Level00.json: 2 objects tagged \"PlayerPos\" (Start, Start2); a level has one"},
    {"too few spawn points",
     [](json& l) {
       auto& spawns = child(l, "CashSpawnPoints")["children"];
       spawns.erase(spawns.begin() + 3, spawns.end());
     },
     "Level00.json: CashSpawnPoints: 3 spawn points; the spawner needs at least 5"},
    {"a bay walled off",
     [](json& l) {
       // This refers to the array itself, so it stays valid while the walls are pushed. The four
       // close a ring round Bay2 at (-6, 7): the north and south walls cover x -9 to -3, the west
       // wall ends at -9, the east wall begins at -3, and those two run from z 2.7 to 11.3, so no
       // corner is open.
       auto& c = l["objects"][0]["children"];
       c.push_back(solid("PenNorth", {-6, 0.6, 11}, {6, 1.2, 0.6}));
       c.push_back(solid("PenSouth", {-6, 0.6, 3}, {6, 1.2, 0.6}));
       c.push_back(solid("PenWest", {-9.3, 0.6, 7}, {0.6, 1.2, 8.6}));
       c.push_back(solid("PenEast", {-2.7, 0.6, 7}, {0.6, 1.2, 8.6}));
     },
     "Level00.json: TotalParkings/Bay2: not reachable from PlayerPos"},
    {"an out-of-bounds volume that is solid",
     [](json& l) { child(l, "OffEast")["components"][0]["isTrigger"] = false; },
     "Level00.json: OffEast: out-of-bounds volume is not a trigger"},
    {"an obstacle without a warning zone",
     [](json& l) { child(l, "Cone").erase("children"); },
     "Level00.json: Cone: obstacle has no warning zone (a child \"warning\" with a trigger collider)"},
    {"a warning zone smaller than its obstacle",
     [](json& l) { child(l, "Cone")["children"][0]["components"][0]["size"] = {0.3, 1.5, 1.6}; },
     "Level00.json: Cone/warning: warning zone does not surround its obstacle"},
    {"the first bay hidden",
     [](json& l) { child(l, "TotalParkings")["children"][0]["active"] = false; },
     "Level00.json: TotalParkings/Bay1: starts hidden; the first bay must start active"},
    {"markers too far apart for a car",
     [](json& l) {
       // Sideways offsets grow from 0.7 to 1.4 m, so the inner edges lie 1.4 - 0.15 = 1.25 m from
       // the middle and 2.50 m apart, wider than the 1.70 m car.
       for (auto& m : child(l, "TotalParkings")["children"][0]["children"]) m["position"][0] = m["position"][0].get<double>() * 2;
     },
     "Level00.json: TotalParkings/Bay1: markers lie 2.50 x 2.50 m apart; a 1.70 x 4.00 m car standing in the bay cannot touch all four"},
    {"markers a thumb cannot meet",
     [](json& l) {
       // The offset becomes 0.7 * 1.3 = 0.91 m and the inner edge 0.76 m. The car's side is at
       // 0.85 m, so it still touches the markers, but with only 0.09 m to spare.
       for (auto& m : child(l, "TotalParkings")["children"][0]["children"]) m["position"][0] = m["position"][0].get<double>() * 1.3;
     },
     "Level00.json: TotalParkings/Bay1: markers leave a 1.70 x 4.00 m car 0.09 m to either side and 0.75 m to either end; a "
     "player needs 0.15 and 0.30"},
    {"a bay beside out-of-bounds",
     [](json& l) {
       // The volume covers x 1.7 to 3.3 and lies alongside the bay, at z 6 to 8. A 1.88 m wide car
       // in the bay's middle reaches x 0.94, and 1.7 - 0.94 = 0.76 m.
       l["objects"][0]["children"].push_back({{"name", "OffPond"}, {"tag", "GO"}, {"position", {2.5, 1.25, 7}}, {"scale", {1.6, 2.5, 2}},
                                              {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}});
     },
     "Level00.json: TotalParkings/Bay1: a 1.88 x 4.60 m car parked here stands 0.76 m from OffPond; keep 0.80 m clear of "
     "out-of-bounds"},
    {"two obstacles inside each other",
     [](json& l) {
       // A copy, not a reference, so the original cone keeps its name and place and the push_back
       // below cannot invalidate it.
       json cone = child(l, "Cone");
       cone["name"] = "Cone2";
       // Moved 0.25 m in x and 0.1 m in z from a cone 0.4 m square, so the two share 0.15 m by
       // 0.30 m; the smaller figure is the one reported.
       cone["position"] = {6.25, 0, -7.9};
       l["objects"][0]["children"].push_back(cone);
     },
     "Level00.json: Cone: overlaps Cone2 by 0.15 m on the ground; solid obstacles may touch but not stand inside each other"},
    {"a checkpoint without its effect",
     [](json& l) { child(l, "Checkpoint")["children"].erase(1); },
     "Level00.json: Checkpoint: checkpoint has 1 child; child 0 is the respawn point and child 1 the pick-up effect"},
    {"a volume above the cars",
     [](json& l) { child(l, "OffEast")["position"][1] = 3.0; },
     "Level00.json: OffEast: trigger spans y 1.75 to 4.25 m, clear of a car's body (0.35 to 0.65 m): the car passes it unseen"},
    {"a start facing away from the first bay",
     [](json& l) { child(l, "Start")["rotation"] = {0, 180, 0}; },
     "Level00.json: Start: faces away from the first bay"},
    {"a start inside a checkpoint",
     [](json& l) { child(l, "Start")["position"] = {0, 0, -1}; },
     "Level00.json: Start: a car at the start stands in Checkpoint; it would pass the checkpoint before it moved"},
    {"a start against a wall",
     [](json& l) { child(l, "Start")["position"] = {0, 0, -11.5}; },
     "Level00.json: Start: a car cannot stand at the start: within 0.90 m of WallSouth"},
    {"an embedded template that does not exist",
     [](json& l) { l["objects"][0]["children"].push_back({{"template", "props/NoSuchProp"}, {"name", "Ghost"}}); },
     "Level00.json: /objects/0/children/12/template: template 'props/NoSuchProp' is refused: "},
    // The game refuses a component type it does not know; so must the checker.
    {"a misspelt component type",
     [](json& l) { child(l, "Cone")["components"][0]["type"] = "BoxColider"; },
     "Level00.json: /objects/0/children/9/components/0/type: unknown component type 'BoxColider'"},
    {"a field the component does not have",
     [](json& l) { child(l, "Checkpoint")["components"][0]["isTriger"] = true; },
     "Level00.json: /objects/0/children/8/components/0/isTriger: unknown field 'isTriger' of component BoxCollider"},
    // Numbers no level holds, refused before any check is built on them.
    {"a post a terametre away",
     [](json& l) { child(l, "Cone")["position"] = {1e12, 0, -8}; },
     "Level00.json: Cone: position 1e+12, 0, -8 is not a number a level may hold (at most 10000 either way)"},
    {"a position past a float",
     [](json& l) { child(l, "Cone")["position"] = {6, 1e39, -8}; },
     "Level00.json: /objects/0/children/9/position/1: number out of range for a float"},
    {"a scale past any lot",
     [](json& l) { child(l, "OffEast")["scale"] = {3, 1e30, 24}; },
     "Level00.json: OffEast: scale 3, 1e+30, 24 is not a number a level may hold"},
    {"a collider size past any lot",
     [](json& l) { child(l, "Cone")["components"][0]["size"] = {0.4, 0.8, 4e4}; },
     "Level00.json: Cone: BoxCollider size 0.4, 0.8, 40000 is not a number a level may hold"},
    {"a world position past any lot, each step within it",
     [](json& l) {
       // 9000 is within the limit of 10000 in both places, but the child's position adds to its
       // parent's: 9000 + 9000 = 18000. Only a check on the summed position catches it.
       child(l, "Checkpoint")["position"] = {9000, 0, 0};
       child(l, "Checkpoint")["children"][0]["position"] = {9000, 0, 1};
     },
     "Level00.json: Checkpoint/Respawn: position in the world 18000, 0, 1 is not a number a level may hold"},
    {"a rotation past a float",
     [](json& l) { child(l, "Cone")["rotation"] = {0, 1e39, 0}; },
     "Level00.json: /objects/0/children/9/rotation/1: number out of range for a float"},
    {"a renderer naming a model that does not exist",
     [](json& l) { child(l, "Cone")["components"][1]["mesh"] = "model:no_such_model"; },
     "Level00.json: Cone: MeshRenderer: mesh \"model:no_such_model\": "},
};

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

// Splits at newlines and drops them. Empty lines are kept, a closing newline adds no empty last
// entry, and text without one still gives its last line.
std::vector<std::string> linesOf(const std::string& output) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = std::min(output.find('\n', at), output.size());
    lines.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// What the driving scene did with the level of `content` as its first level, from a store with
// progress in it: the error lines naming the level, and whether the player stands before the
// refusal with every stored value as it was.
struct GamePlayed {
  // Held without the "error: " prefix, so that they compare directly with the checker's lines.
  std::vector<std::string> levelErrors;
  bool refusalShown = false;
  bool progressKept = false;
};

GamePlayed playFirstLevel(const TempDir& content) {
  TempDir data;
  auto store = engine::ProgressStore::open(data.str());
  // The preferences are pointed at a store owned by this function, so they are set back to nullptr
  // before it is destroyed on return.
  engine::prefs::use(store.get());
  const std::pair<const char*, int> progress[] = {{"CurrentLevel", 0}, {"LockLevels", 4}, {"HighScore", 730}, {"Life", 1}};
  for (const auto& [key, value] : progress) store->setInt(key, value);
  GamePlayed played;
  {
    // The world lives in its own block, so it is gone before the progress is compared and anything
    // it stores on the way out counts too.
    engine::GameWorld world(content.str(), 1, registerGameTypes);
    engine::log::setEcho(false);
    // The log outlives a single world, so lines already in it are skipped by count; without this,
    // errors from an earlier case would be counted again.
    const std::size_t before = engine::log::lines().size();
    world.runtime().loadBuildOrder();
    if (world.runtime().loadSceneNow("GamePlay")) world.frames(2);
    engine::log::setEcho(true);
    const auto& lines = engine::log::lines();
    for (std::size_t i = before; i < lines.size(); ++i) {
      // rfind with position 0 tests for a prefix, and substr(7) cuts the seven characters of
      // "error: ".
      if (lines[i].rfind("error: Level00.json: ", 0) == 0) played.levelErrors.push_back(lines[i].substr(7));
    }
    const auto* subtitle = world.runtime().findByPath("Canvas/GameOver/Card/FailReason");
    // Needs both the message on the card and no player car in the scene; a missing card gives
    // false.
    played.refusalShown = subtitle && subtitle->getComponent<engine::Text>()->text == "This level could not be loaded" &&
                          !world.runtime().find("PlayerCar(Clone)");
  }
  played.progressKept = true;
  for (const auto& [key, value] : progress) played.progressKept = played.progressKept && store->getInt(key) == value;
  engine::prefs::use(nullptr);
  return played;
}

}  // namespace

TEST(LevelCheck, TheGamesLevelsPassWithEveryKindOfContent) {
  TempDir maps;
  const std::filesystem::path levels = std::filesystem::path(CARPARK_SOURCE_DIR) / "content/templates/levels";
  std::vector<std::string> names;
  std::string files;
  for (const auto& e : std::filesystem::directory_iterator(levels)) {
    if (e.path().filename().string().rfind("Level", 0) != 0) continue;
    names.push_back(e.path().stem().string());
    files += " '" + e.path().string() + "'";
  }
  ASSERT_EQ(names.size(), 30u);
  const auto run = levelcheck("--map '" + maps.str() + "'" + files);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const std::string& name : names) {
    const auto at = run.output.find(std::string(name) + ".json: ok (");
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    // The leading space keeps larger counts from matching: ", 10 obstacles" does not contain " 0
    // obstacles".
    for (const char* none : {" 0 obstacles", " 0 out-of-bounds", " 0 checkpoints", " 0 finishes"}) {
      EXPECT_EQ(line.find(none), std::string::npos) << line;
    }
    EXPECT_TRUE(std::filesystem::file_size(maps.file(name + ".png")) > 1000) << name;
  }
}

// The baseline for the table: since this level passes unchanged, the fault in a broken case comes
// from that case's edit.
TEST(LevelCheck, TheSmallFixtureLevelPasses) {
  TempDir dir;
  dir.write("templates/levels/Case.json", tinyLevel().dump(1));
  const auto run = levelcheck(dir.file("templates/levels/Case.json"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Cone is the one obstacle counted: its warning child has the hurdle tag too, but is a trigger.
  // The text ends at a comma, so what follows the finish count is left open.
  EXPECT_EQ(run.output.rfind("Case.json: ok (2 bays, 1 obstacle, 1 out-of-bounds volume, 1 checkpoint, 5 cash spawn points, 1 finish,", 0), 0u)
      << run.output;
}

TEST_P(BrokenLevel, GivesTheLineNamingTheFaultAndTheGameRefusesItWithTheSameLines) {
  TempDir content;
  levels_test::linkGameContentWithoutLevels(content);
  json level = tinyLevel();
  GetParam().breakIt(level);
  content.write("templates/levels/Level00.json", level.dump(1));
  const auto run = levelcheck(content.file("templates/levels/Level00.json"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(GetParam().line), std::string::npos) << "expected: " << GetParam().line << "\ngot:\n" << run.output;
  EXPECT_EQ(run.output.find(": ok ("), std::string::npos) << run.output;

  const GamePlayed game = playFirstLevel(content);
  std::vector<std::string> checker = linesOf(run.output);
  // Drops whatever the checker prints that does not name the level, since the game's lines were
  // filtered by the same prefix.
  std::erase_if(checker, [](const std::string& l) { return l.rfind("Level00.json: ", 0) != 0; });
  // Compares number, order and text, so an extra or reordered line on either side fails.
  EXPECT_EQ(game.levelErrors, checker);
  EXPECT_TRUE(game.refusalShown);
  EXPECT_TRUE(game.progressKept);
}

// Guards against a game that refuses every level, which would satisfy refusalShown in the broken
// cases.
TEST(LevelCheck, TheSmallFixtureLevelIsPlayedByTheGame) {
  TempDir content;
  levels_test::linkGameContentWithoutLevels(content);
  content.write("templates/levels/Level00.json", tinyLevel().dump(1));
  const GamePlayed game = playFirstLevel(content);
  // front() runs only when the check fails, and then the vector is not empty.
  EXPECT_TRUE(game.levelErrors.empty()) << game.levelErrors.front();
  EXPECT_FALSE(game.refusalShown);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenLevel, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) {
                           std::string name;
                           // GoogleTest takes only letters, digits and underscores here and
                           // refuses duplicate names, so two cases may not differ in punctuation
                           // alone: "two start markers" becomes two_start_markers. The cast is
                           // needed because isalnum is undefined for a negative char.
                           for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(LevelCheck, ABadFileIsNamedWithTheLineAndColumnAndTheOthersStillChecked) {
  TempDir dir;
  dir.write("templates/levels/Bad.json", "{\"objects\": [\n  {\"name\": \"X\",}\n]}\n");
  dir.write("templates/levels/Case.json", tinyLevel().dump(1));
  // The bad file goes first, so the ok line for Case.json shows that checking went on past it. One
  // bad file is enough for exit code 1.
  const auto run = levelcheck(dir.file("templates/levels/Bad.json") + " " + dir.file("templates/levels/Case.json"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Bad.json: line 2, column"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Case.json: ok ("), std::string::npos) << run.output;
}

TEST(LevelCheck, ALevelIsCheckedWhereTheGameFindsIt) {
  TempDir content, elsewhere;
  elsewhere.write("Case.json", tinyLevel().dump(1));
  std::filesystem::create_directories(content.path() / "templates/levels");
  // Only the link lies inside the content folder, and the level counts as being where the link is,
  // not where it leads. create_symlink makes no parent folders, hence the call above.
  std::filesystem::create_symlink(elsewhere.file("Case.json"), content.file("templates/levels/Case.json"));
  auto run = levelcheck(content.file("templates/levels/Case.json"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.rfind("Case.json: ok (", 0), 0u) << run.output;
  // The same file by its real path, outside the folder given with --content. Its contents passed a
  // moment ago, so the refusal can only be about its place.
  run = levelcheck("--content '" + content.str() + "' '" + elsewhere.file("Case.json") + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Case.json: not inside " + content.str() + "/templates/, where the game finds its levels"),
            std::string::npos)
      << run.output;
}
