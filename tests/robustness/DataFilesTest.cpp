// Data files a careless modder or an attacker could write: each one is refused with one error
// line naming the file and the place, and the game goes on with the scene it had.
#include <gtest/gtest.h>

#include "GameTypes.hpp"
#include "engine/app/GameWorld.hpp"
#include "engine/audio/ClipRecipe.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/graphics/MaterialLibrary.hpp"
#include "engine/graphics/MeshLibrary.hpp"
#include "engine/ui/Sprites.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::TempDir;

// Which reader meets the bad file.
enum class Reader { Scene, BuildOrder, Materials, Sprites, Model, Recipes };

// One row of the table. The row passes when the reported error contains both `file` and `expected`
// as plain substrings, so `expected` may be just the telling part of a longer message. `what` also
// becomes the test's name, see the end of the suite.
struct BadData {
  const char* what;
  Reader reader;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, text
  const char* file;                                         // the file the error must name
  const char* expected;                                     // and what it must say
};

// Repeats `open` and `close` around `inner` with loops rather than recursion, so the helper itself
// copes with any depth the rows ask for. nested("[", "1", "]", 3) gives [[[1]]].
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string text;
  // `depth` must not be negative: the cast would turn it into a huge size and the reserve would
  // throw.
  text.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + inner.size());
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Each level adds an object and an array to the JSON, so the text nests twice as fast as the
// objects do: 30,000 levels make over 60,000 open brackets and about 870 KB of text.
std::string deepChildren(int depth) {
  return R"({"objects": [)" + nested(R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}", depth) + "]}";
}

// A template whose object tree is `levels` deep and copies in `next` at the bottom.
std::string templateChain(int levels, const std::string& next) {
  // An empty `next` ends the chain with a plain leaf.
  const std::string bottom = next.empty() ? R"({"name": "Leaf"})" : R"({"template": ")" + next + R"("})";
  // The bottom object counts as a level itself, hence one wrapper fewer; `levels` must be at least
  // 1. With 40 levels a file's JSON is about 80 brackets deep, under the limit of 100 on its own.
  // Three such files chained pass 100 objects only in the third, which is why that row expects
  // T3.json to be named.
  return R"({"objects": [)" + nested(R"({"name": "N", "children": [)", bottom, "]}", levels - 1) + "]}";
}

// The spacing of this prefix matters to the row that expects column 45: the prefix takes 13
// characters, the object's text up to the bracket of "position" 27 more, and 1e999 fills columns
// 41 to 45.
std::string scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// A valid scene for the rows whose fault sits in the template, so that the error has to name
// templates/props/Cone.json and not the scene that asked for it.
const std::string useCone = scene(R"({"name": "A", "template": "props/Cone"})");

// The number rows come in two sizes on purpose. 1e999 does not fit a double, so the text itself is
// refused; 1e300 fits a double but not a float (about 3.4e38 at most), so it is refused later,
// with the path of the value. Indices in those paths count from 0: in [0, 1e300, 0] the bad entry
// is /position/1. Likewise 30000000000 is a fine JSON integer but lies past 2147483647, the
// largest 32-bit int.
std::vector<BadData> badData() {
  return {
      {"template inside itself", Reader::Scene,
       {{"templates/props/Cone.json", R"({"objects":[{"template":"props/Cone","name":"Cone"}]})"}, {"scenes/Probe.json", useCone}},
       "templates/props/Cone.json", "/objects/0/template: template 'props/Cone' would contain itself"},
      {"template inside itself through another", Reader::Scene,
       {{"templates/props/Cone.json", R"({"objects":[{"name":"Cone","children":[{"template":"props/Base"}]}]})"},
        {"templates/props/Base.json", R"({"objects":[{"name":"Base","children":[{"template":"props/Cone"}]}]})"},
        {"scenes/Probe.json", useCone}},
       "templates/props/Cone.json", "template 'props/Base' would contain itself (props/Base > props/Cone > props/Base)"},
      {"template outside the templates folder", Reader::Scene,
       {{"scenes/Probe.json", scene(R"({"name": "A", "template": "../scenes/First"})")}}, "scenes/Probe.json",
       "/objects/0/template: template '../scenes/First' is refused: '../scenes/First' is not a template name"},
      {"number past a double in a scene", Reader::Scene,
       {{"scenes/Probe.json", scene(R"({"name": "A", "position": [1e999, 0, 0]})")}}, "scenes/Probe.json",
       "line 1, column 45: number out of range"},
      {"number past a double in a template", Reader::Scene,
       {{"templates/props/Cone.json", R"({"objects":[{"name":"Cone","scale":[1,1e400,1]}]})"}, {"scenes/Probe.json", useCone}},
       "templates/props/Cone.json", "number out of range"},
      {"number past a float", Reader::Scene,
       {{"scenes/Probe.json", scene(R"({"name": "A", "position": [0, 1e300, 0]})")}}, "scenes/Probe.json",
       "/objects/0/position/1: number out of range for a float"},
      {"integer past an int", Reader::Scene,
       {{"scenes/Probe.json", scene(R"({"name": "A", "components": [{"type": "Camera", "depth": 30000000000}]})")}},
       "scenes/Probe.json", "/objects/0/components/0/depth: integer out of range"},
      {"template root that is not an object", Reader::Scene,
       {{"templates/props/Cone.json", R"({"objects":[5]})"}, {"scenes/Probe.json", useCone}}, "templates/props/Cone.json",
       "/objects/0: expected an object description"},
      {"binding to a null target", Reader::Scene,
       {{"scenes/Probe.json",
         scene(R"({"name": "A", "components": [{"type": "Button", "onClick": [{"target": null, "call": "Button.Press"}]}]})")}},
       "scenes/Probe.json", "/objects/0/components/0/onClick/0/target: expected the path of the object to call"},
      {"null in the level list", Reader::Scene,
       {{"scenes/Probe.json", scene(R"({"name": "G", "components": [{"type": "GamePlay", "Levels": [null]}]})")}},
       "scenes/Probe.json", "/objects/0/components/0/Levels/0: expected a text"},
      {"null in the car list", Reader::Scene,
       {{"templates/cars/Car0.json", R"({"objects": [{"name": "Car0"}]})"},
        {"scenes/Probe.json", scene(R"({"name": "G", "components": [{"type": "GamePlay", "AllPlayers": ["cars/Car0", null]}]})")}},
       "scenes/Probe.json", "/objects/0/components/0/AllPlayers/1: expected a template name, not null"},
      {"children 30,000 deep", Reader::Scene, {{"scenes/Probe.json", deepChildren(30000)}}, "scenes/Probe.json",
       "nested deeper than 100 levels"},
      {"objects deeper than the limit through a chain of templates", Reader::Scene,
       {{"templates/T1.json", templateChain(40, "T2")}, {"templates/T2.json", templateChain(40, "T3")},
        {"templates/T3.json", templateChain(40, "")}, {"scenes/Probe.json", scene(R"({"template": "T1"})")}},
       "templates/T3.json", "objects nest deeper than 100 levels"},
      {"scene outside the content folder", Reader::BuildOrder,
       {{"build.json", R"({"scenes": ["First", "../../outside/evil"]})"}}, "build.json",
       "/scenes/1: '../../outside/evil' is not a scene name"},
      {"scene at an absolute path", Reader::BuildOrder,
       {{"build.json", R"({"scenes": ["/etc/evil"]})"}}, "build.json", "/scenes/0: '/etc/evil' is not a scene name"},
      {"number past a double in the build order", Reader::BuildOrder,
       {{"build.json", R"({"scenes": ["First"], "version": 1e999})"}}, "build.json", "number out of range"},
      {"number past a double in the materials", Reader::Materials,
       {{"materials.json", R"({"Paint": {"params": {"_Glossiness": 1e999}}})"}}, "materials.json", "number out of range"},
      {"number past a float in the materials", Reader::Materials,
       {{"materials.json", R"({"Paint": {"params": {"_Color": [1, 1e300, 1]}}})"}}, "materials.json",
       "/Paint/params/_Color: expected numbers a float holds"},
      {"number past a float in the sprites", Reader::Sprites,
       {{"sprites.json", R"({"Knob": {"radius": -1e300}})"}}, "sprites.json", "/Knob/radius: number out of range for a float"},
      {"number past a double in a model", Reader::Model,
       {{"models/bad.json", R"({"parts": [{"shape": "box", "size": [1, 1, 1e999]}]})"}}, "models/bad.json",
       "number out of range"},
      {"value 100,000 deep in a model", Reader::Model,
       {{"models/bad.json", R"({"parts": [{"shape": "box", "size": )" + nested("[", "1", "]", 100000) + "}]}"}},
       "models/bad.json", "nested deeper than 100 levels"},
      {"value 100,000 deep in the sound recipes", Reader::Recipes,
       {{"sounds/recipes.json", R"({"clips": {"hum": {"duration": 1, "layers": )" + nested("[", "1", "]", 100000) + "}}}"}},
       "sounds/recipes.json", "nested deeper than 100 levels"},
  };
}

// Each row gets a fresh fixture with its own content folder. SetUp lays out a working game and
// puts the row's files over it, refusal() runs the one reader the row names, and the test body
// checks the text that comes back.
class BadDataFiles : public ::testing::TestWithParam<BadData> {
 protected:
  // Echo is switched off because the errors are expected here; the lines are still counted through
  // log::lines().
  void SetUp() override {
    engine::log::setEcho(false);
    content.write("build.json", R"({"scenes": ["First", "Probe"]})");
    content.write("scenes/First.json", R"({"objects": [{"name": "Old"}]})");
    // Must come after the defaults: the build order rows bring their own build.json, which has to
    // replace the good one.
    for (const auto& [path, text] : GetParam().files) content.write(path, text);
  }
  // Echo is a global setting, so it is put back for the tests that follow; gtest calls this even
  // when the body has failed.
  void TearDown() override { engine::log::setEcho(true); }

  // What the reader of the row reports: its error line, or "" when it took the file.
  std::string refusal() {
    const std::string dir = content.str();
    const auto before = engine::log::lines().size();
    // Readers report in different ways: some throw a LoadError, others log a line or fill an error
    // text. All are brought down to one string here. An exception of another type is not caught
    // and fails the test.
    try {
      switch (GetParam().reader) {
        case Reader::Scene: {
          engine::GameWorld world(dir, 1, registerGameTypes);
          world.runtime().loadBuildOrder();
          EXPECT_TRUE(world.runtime().loadSceneNow("First"));
          // Counted after First has loaded, so lines logged before the bad scene do not matter.
          const auto loaded = engine::log::lines().size();
          EXPECT_FALSE(world.runtime().loadSceneNow("Probe"));
          EXPECT_EQ(world.runtime().sceneName(), "First") << "the running scene stays";
          EXPECT_EQ(engine::log::lines().size(), loaded + 1) << "one error line";
          // The checks above do not stop the test, so this must cope with no new line having been
          // logged; otherwise an older, unrelated line could be taken for the answer.
          return engine::log::lines().size() > loaded ? engine::log::lines().back() : "";
        }
        case Reader::BuildOrder: {
          engine::Runtime runtime(dir, 1);
          runtime.loadBuildOrder();
          // Reaching this means the file was accepted. The empty text contains no file name, so
          // the test then fails.
          return "";
        }
        case Reader::Materials:
          engine::MaterialLibrary().load(content.file("materials.json"));
          return "";
        case Reader::Sprites:
          engine::SpriteLibrary().load(content.file("sprites.json"));
          return "";
        case Reader::Model: {
          engine::MeshLibrary meshes(dir);
          std::string error;
          // Asked twice: the second request must be refused too, without logging again. The text
          // returned is what `error` holds after both calls.
          EXPECT_EQ(meshes.data("model:bad", error), nullptr);
          EXPECT_EQ(meshes.data("model:bad", error), nullptr);
          EXPECT_EQ(engine::log::lines().size(), before + 1) << "one error line, however often it is asked for";
          return error;
        }
        case Reader::Recipes: {
          std::vector<engine::audio::ClipRecipe> clips;
          std::string error;
          // The recipe text comes straight from the row, with the path passed along for the
          // message, so a Recipes row must list its recipe file first.
          EXPECT_FALSE(engine::audio::parseRecipes(GetParam().files.front().second, content.file("sounds/recipes.json"),
                                                    clips, error));
          return error;
        }
      }
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "";
  }

  TempDir content;
};

// An empty error fails the first two checks. Failure output is cut to 400 characters because a
// faulty message might quote an input of hundreds of kilobytes.
TEST_P(BadDataFiles, AreRefusedNamingFileAndPlace) {
  const std::string error = refusal();
  EXPECT_NE(error.find(GetParam().file), std::string::npos) << error.substr(0, 400);
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error.substr(0, 400);
  EXPECT_LT(error.size(), 1000u) << "an error line, not a copy of the file";
}

// gtest accepts only letters, digits and underscores in these names and wants them unique, so
// "children 30,000 deep" becomes children_30_000_deep. Two rows whose `what` differs just in
// punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Robustness, BadDataFiles, ::testing::ValuesIn(badData()), [](const auto& info) {
  std::string name = info.param.what;
  // The cast is needed because isalnum is undefined for negative char values.
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace

TEST(Meshes, AnUnknownNameOrARefusedModelGivesOneErrorLine) {
  TempDir content;
  content.write("models/odd.json", R"({"parts": []})");
  // A good model outside models/: scene data must not reach it by climbing out.
  const char* good = R"({"parts": [{"name": "block", "shape": "box", "size": [1, 1, 1], "color": [1, 1, 1]}]})";
  content.write("outside.json", good);
  // The same text inside the folder has to load, which shows that "model:../outside" is refused
  // for its name and not for its content.
  content.write("models/inside.json", good);
  engine::MeshLibrary meshes(content.str());
  engine::log::setEcho(false);
  std::string fine;
  EXPECT_NE(meshes.data("model:inside", fine), nullptr) << fine;
  for (const char* name : {"cubee", "model:odd", "model:missing", "model:../outside", "model:/outside", "model:a\\..\\b"}) {
    // Taken anew for each name, so each must add a line of its own, while the three requests for
    // one name share it.
    const auto before = engine::log::lines().size();
    std::string error;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(meshes.data(name, error), nullptr) << name;
    // ASSERT rather than EXPECT, since the next check reads the last line and needs it to be the
    // one just logged.
    ASSERT_EQ(engine::log::lines().size(), before + 1) << name;
    EXPECT_NE(engine::log::lines().back().find(std::string("mesh '") + name + "' is not drawn"), std::string::npos)
        << engine::log::lines().back();
  }
  engine::log::setEcho(true);
}
