// What scene and template files can say, and how a faulty one is refused.
#include "RuntimeFixture.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/Template.hpp"

using namespace core_test;

// Reads back one value of each kind of field. The reference fields name R by its path, and the
// loader turns that path into what the field holds: for recorder, the Recorder component on R, not
// the object.
TEST_F(RuntimeFixture, FillsEveryKindOfField) {
  start(R"({"objects": [
    {"name": "R", "tag": "Player", "components": [{"type": "Recorder", "label": "r"}]},
    {"name": "F", "components": [{"type": "AllFields", "f": 1.5, "i": -3, "b": true, "s": "text",
      "v2": [1, 2], "v3": [1, 2, 3], "colour": [0.1, 0.2, 0.3], "recorder": "R", "numbers": [1, 2.5],
      "onClick": [{"target": "R", "call": "Recorder.Add", "arg": 4}, {"target": "R", "call": "Recorder.Count"}]}]}]})");
  auto& f = runtime->require("F").requireComponent<AllFields>();
  EXPECT_EQ(f.f, 1.5f);
  EXPECT_EQ(f.i, -3);
  EXPECT_TRUE(f.b);
  EXPECT_EQ(f.s, "text");
  EXPECT_EQ(f.v2, glm::vec2(1, 2));
  EXPECT_EQ(f.v3, glm::vec3(1, 2, 3));
  EXPECT_EQ(f.colour, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)) << "alpha defaults to 1";
  EXPECT_EQ(f.recorder.get(), &recorder("R"));
  EXPECT_EQ(f.numbers, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(runtime->findWithTag("Player"), runtime->find("R"));
  // Each binding carries its own target and argument: Add brings 4 and Count adds 1, so R's
  // counter goes from 0 to 5.
  for (const auto& b : f.onClick) b.invoke();
  EXPECT_EQ(recorder("R").counter, 5);
}

// One faulty scene and the complaint it must cause. The what text also becomes the test's name, so
// it must stay unique even after its spaces are turned into underscores.
struct BadFile {
  const char* what;
  const char* scene;
  const char* expected;  // the error line must contain this
};

// RuntimeFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadSceneFiles : public RuntimeFixture, public ::testing::WithParamInterface<BadFile> {};

// The faulty text goes into the second scene, which start writes but does not load, so a sound
// scene is running when the refusal happens.
TEST_P(BadSceneFiles, AreRefusedWithOneErrorNamingFileAndPlace) {
  start(R"({"objects": [{"name": "Old"}]})", GetParam().scene);
  engine::log::setEcho(false);
  // The log is shared by the whole process and earlier tests may have written to it, so the check
  // counts from here. Exactly one new line is allowed: a fault must not set off a string of
  // follow-up errors.
  const auto before = engine::log::lines().size();
  EXPECT_FALSE(runtime->loadSceneNow("Second"));
  EXPECT_EQ(runtime->sceneName(), "First") << "the running scene stays";
  ASSERT_EQ(engine::log::lines().size(), before + 1);
  const std::string line = engine::log::lines().back();
  EXPECT_NE(line.find("scenes/Second.json"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Loader, BadSceneFiles,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column 16: bad JSON"},
        BadFile{"no objects", R"({"things": []})", R"(/: expected {"objects": [...]})"},
        BadFile{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Warp"}]}]})",
                "/objects/0/components/0/type: unknown component type 'Warp'"},
        BadFile{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
                "/objects/0/components/0/colour: unknown field 'colour' of component Recorder"},
        BadFile{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "AllFields", "i": 1.5}]}]})",
                "/objects/0/components/0/i: expected an integer"},
        BadFile{"short vector", R"({"objects": [{"name": "A", "components": [{"type": "AllFields", "v3": [1, 2]}]}]})",
                "/objects/0/components/0/v3: expected an array of 3 numbers"},
        BadFile{"reference to nothing",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "other": "A/C"}]}]}]})",
                "/objects/0/children/0/components/0/other: no object at path 'A/C'"},
        BadFile{"array element to nothing",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "items": ["A", "Z"]}]}]})",
                "/objects/0/components/0/items/1: no object at path 'Z'"},
        BadFile{"component reference of the wrong kind",
                R"({"objects": [{"name": "A", "components": [{"type": "AllFields", "recorder": "A"}]}]})",
                "/objects/0/components/0/recorder: the object has no Recorder component"},
        BadFile{"unknown handler",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "AllFields", "onClick": [{"target": "A", "call": "Recorder.Jump"}]}]}]})",
                "/objects/0/components/1/onClick/0: Recorder has no handler 'Jump'"},
        BadFile{"missing argument",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "AllFields", "onClick": [{"target": "A", "call": "Recorder.Add"}]}]}]})",
                "Recorder.Add takes an integer \"arg\""},
        BadFile{"unknown template", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "spawn": "Ghost"}]}]})",
                "templates/Ghost.json: cannot be read"},
        BadFile{"unknown object key", R"({"objects": [{"name": "A", "colour": [1, 0, 0]}]})",
                "/objects/0: unknown object key 'colour'"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "unknown field"
      // becomes unknown_field. The cast matters because isalnum is undefined for a negative char.
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The fault is met while loading the scene that refers to the template, but the error must name
// the template's file and a path inside it, not the scene's spawn field. The first scene does not
// mention Broken, so start succeeds.
TEST_F(RuntimeFixture, ABadTemplateIsRefusedNamingTheTemplateFile) {
  content.write("templates/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "counter": "many"}]}]})");
  start(R"({"objects": [{"name": "Old"}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "spawn": "Broken"}]}]})");
  EXPECT_FALSE(runtime->loadSceneNow("Second"));
  const std::string line = engine::log::lines().back();
  EXPECT_NE(line.find("templates/Broken.json: /objects/0/components/0/counter: expected an integer"), std::string::npos)
      << line;
}

// Ping spawns Pong and Pong spawns Ping. A loader that finished each template's references before
// remembering the template would go round for ever, so getting past start is the main check; the
// name then shows that the reference was filled in.
TEST_F(RuntimeFixture, TemplatesThatNameEachOtherLoad) {
  content.write("templates/Ping.json", R"({"objects": [{"name": "Ping", "components": [{"type": "Recorder", "spawn": "Pong"}]}]})");
  content.write("templates/Pong.json", R"({"objects": [{"name": "Pong", "components": [{"type": "Recorder", "spawn": "Ping"}]}]})");
  start(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "spawn": "Ping"}]}]})");
  EXPECT_EQ(recorder("A").spawn->name, "Ping");
}
