// The game's levels through the real runtime: each copies in without an error line, holds every
// kind of content, and its geometry suits the smallest and the largest car: square in a bay a car
// touches all four markers and nothing that costs a life, short of the bay it does not, and the
// start and the respawn points leave it standing free.
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "GameRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/dynamics/Collider.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TempDir.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/Template.hpp"

namespace {

// What a probe's object touches now (trigger volumes: path to tag) and what solid bodies it struck.
struct Contacts {
  std::map<std::string, std::string> touching;
  std::vector<std::string> struck;
};
std::map<std::string, Contacts> contacts;  // by the probe object's name

class LevelProbe : public engine::Component {
 public:
  void onTriggerEnter(engine::GameObject& other) override { contacts[gameObject().name()].touching[other.path()] = other.tag(); }
  void onTriggerExit(engine::GameObject& other) override { contacts[gameObject().name()].touching.erase(other.path()); }
  void onCollisionEnter(const engine::Collision& c) override {
    // What the car stands on (the ground, a loading dock) holds it up from below; the rest strikes it.
    const bool floor = std::abs(c.normal.y) > 0.9f && c.point.y < gameObject().position().y + 0.2f;
    if (c.other && c.other->name() != "Ground" && !floor) contacts[gameObject().name()].struck.push_back(c.other->path());
  }
  static void describe(engine::TypeRegistry& types) { types.add<LevelProbe>("LevelProbe"); }
};

// A car as the game's are: a body from the ground to 0.95 m and a parking sensor over its
// footprint up to 0.7 m. The game's cars run from 1.74 x 4.0 m to 1.9 x 4.6 m; the levels must
// suit both ends.
std::string probeCar(float width, float length) {
  const std::string size = std::to_string(width) + ", 0.95, " + std::to_string(length);
  const std::string footprint = std::to_string(width) + ", 0.7, " + std::to_string(length);
  return R"({"objects": [
  {"name": "ProbeCar", "components": [
     {"type": "Rigidbody", "mass": 1200},
     {"type": "BoxCollider", "center": [0, 0.475, 0], "size": [)" + size + R"(]},
     {"type": "LevelProbe"}],
   "children": [
     {"name": "parking", "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.35, 0], "size": [)" + footprint + R"(]},
        {"type": "LevelProbe"}]}]}
]})";
}
const char* const probeCars[] = {"test/SmallestCar", "test/LargestCar"};

// Every level the game ships, by file name: a new level is tested without an edit here.
std::vector<std::string> shippedLevels() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(CARPARK_SOURCE_DIR) / "content/templates/levels")) {
    const std::string file = e.path().filename().string();
    if (file.rfind("Level", 0) == 0 && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
constexpr std::size_t mostBays = 5;

class LevelRuntime : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    contacts.clear();
    namespace fs = std::filesystem;
    const fs::path source = fs::path(CARPARK_SOURCE_DIR) / "content";
    // The game's content, seen through links; the probe car's template goes beside it, not into it.
    fs::create_directory_symlink(source / "models", content.path() / "models");
    fs::create_symlink(source / "materials.json", content.path() / "materials.json");
    fs::create_directories(content.path() / "templates");
    for (const auto& entry : fs::directory_iterator(source / "templates")) {
      fs::create_directory_symlink(entry.path(), content.path() / "templates" / entry.path().filename());
    }
    content.write("templates/test/SmallestCar.json", probeCar(1.74f, 4.0f));
    content.write("templates/test/LargestCar.json", probeCar(1.9f, 4.6f));
    content.write("build.json", R"({"scenes": ["Empty"]})");
    content.write("scenes/Empty.json", R"({"objects": []})");
    runtime = gameRuntime(content.str());
    LevelProbe::describe(runtime->types());
    ui = std::make_unique<engine::UiSystem>(*runtime);
    graphics = std::make_unique<engine::Graphics>(*runtime, *ui, nullptr);
    physics = std::make_unique<engine::Physics>(*runtime);
    runtime->addSystem(graphics.get());
    runtime->addSystem(physics.get());
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow("Empty"));
    linesBefore = engine::log::lines().size();
  }
  void TearDown() override {
    if (!runtime) return;
    runtime->removeSystem(graphics.get());
    runtime->removeSystem(physics.get());
  }

  // Error lines logged since the level's runtime started.
  std::string newErrors() const {
    std::string out;
    const auto& lines = engine::log::lines();
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
      if (lines[i].rfind("error: ", 0) == 0) out += lines[i] + "\n";
    }
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
  }
  // As the driving scene does: a copy at the template's own place.
  engine::GameObject& loadLevel() { return runtime->instantiate(*runtime->templates().get("levels/" + GetParam())); }

  static void visit(engine::GameObject& o, const std::function<void(engine::GameObject&)>& f) {
    f(o);
    for (const auto& c : o.children()) visit(*c, f);
  }
  static std::vector<engine::GameObject*> tagged(engine::GameObject& level, const std::string& tag) {
    std::vector<engine::GameObject*> out;
    visit(level, [&](engine::GameObject& o) {
      if (o.tag() == tag) out.push_back(&o);
    });
    return out;
  }

  // Puts a probe car at `position` facing `rotation`, lets it settle, and returns what its body
  // and its sensor met.
  std::pair<Contacts, Contacts> standCar(const char* car, const glm::vec3& position, const glm::quat& rotation) {
    contacts.clear();
    auto& copy = runtime->instantiate(*runtime->templates().get(car), position, rotation);
    frames(12);
    auto met = std::make_pair(contacts[copy.name()], contacts["parking"]);
    runtime->destroy(copy);
    frames(1);
    return met;
  }

  testing_support::TempDir content;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::Graphics> graphics;
  std::unique_ptr<engine::Physics> physics;
  std::size_t linesBefore = 0;
};

// Nothing out of bounds, no finish reached by accident, no body struck.
void expectStandingFree(const Contacts& body, const std::string& where) {
  EXPECT_TRUE(body.struck.empty()) << where << " strikes " << ::testing::PrintToString(body.struck);
  for (const auto& [path, tag] : body.touching) {
    EXPECT_NE(tag, "GO") << where << " stands out of bounds in " << path;
    EXPECT_NE(tag, "finish") << where << " stands in the finish " << path;
  }
}

}  // namespace

TEST_P(LevelRuntime, CopiesInWithoutAnErrorAndHoldsEveryKindOfContent) {
  auto& level = loadLevel();
  frames(30);
  EXPECT_EQ(newErrors(), "");

  auto* bays = runtime->find("TotalParkings");
  ASSERT_NE(bays, nullptr);
  EXPECT_GE(bays->childCount(), 1u);
  EXPECT_LE(bays->childCount(), mostBays);
  EXPECT_NE(runtime->findWithTag("PlayerPos"), nullptr);
  ASSERT_NE(runtime->find("CashSpawnPoints"), nullptr);
  EXPECT_GE(runtime->find("CashSpawnPoints")->childCount(), 5u);
  std::size_t solidObstacles = 0;
  for (auto* o : tagged(level, "hurdle")) {
    auto* collider = o->getComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr) << o->path();
    if (!collider->isTrigger) {
      ++solidObstacles;
      EXPECT_NE(o->getComponent<engine::MeshRenderer>(), nullptr) << o->path();
    }
  }
  EXPECT_GT(solidObstacles, 0u);
  for (const char* tag : {"GO", "life", "finish"}) EXPECT_FALSE(tagged(level, tag).empty()) << tag;

  // Hidden parts (later bays, effects) have not woken yet: check their meshes and materials too.
  visit(level, [&](engine::GameObject& o) {
    if (auto* r = o.getComponent<engine::MeshRenderer>()) {
      std::string error;
      EXPECT_NE(graphics->meshes().data(r->mesh, error), nullptr) << o.path() << ": " << error;
      EXPECT_NE(graphics->materials().find(r->materialName), nullptr) << o.path() << ": " << r->materialName;
    }
  });
}

TEST_P(LevelRuntime, ACarSquareInEachBayTouchesItsFourMarkersAndNothingThatCostsALife) {
  loadLevel();
  frames(2);
  auto* group = runtime->find("TotalParkings");
  ASSERT_NE(group, nullptr);
  // The driving scene shows one bay at a time and removes each once filled.
  while (group->childCount() > 0) {
    engine::GameObject& bay = *group->children().front();
    bay.setActive(true);
    frames(1);
    glm::vec3 centre(0.0f);
    std::set<std::string> markers;
    for (const char* tag : {"P1", "P2", "P3", "P4"}) {
      engine::GameObject* marker = nullptr;
      for (const auto& c : bay.children()) {
        if (c->tag() == tag) marker = c.get();
      }
      ASSERT_NE(marker, nullptr) << bay.path() << " " << tag;
      centre += marker->position() * 0.25f;
      markers.insert(marker->path());
    }
    centre.y = bay.position().y;  // the ground, or a loading dock's floor
    // A bay's own place is its middle: its painted look and markers are laid out round it.
    EXPECT_LT(glm::distance(centre, bay.position()), 0.05f) << bay.path() << "'s markers lie away from the bay";
    for (const char* car : probeCars) {
      const std::string where = std::string(car) + " in " + bay.path();
      const auto [body, sensor] = standCar(car, centre, bay.rotation());
      for (const auto& m : markers) EXPECT_TRUE(sensor.touching.count(m)) << where << ": the sensor misses " << m;
      expectStandingFree(body, where);

      const glm::vec3 short_ = centre - bay.forward() * 1.4f;  // pulled up 1.4 m short of the bay
      const auto [ignored, shortSensor] = standCar(car, short_, bay.rotation());
      std::size_t touched = 0;
      for (const auto& m : markers) touched += shortSensor.touching.count(m);
      EXPECT_LT(touched, 4u) << where << ": 1.4 m short of the bay it still touches all four markers";
    }

    runtime->destroy(bay);
    frames(1);
  }
}

TEST_P(LevelRuntime, TheStartAndEveryRespawnPointLeaveTheCarStandingFree) {
  auto& level = loadLevel();
  frames(2);
  std::vector<engine::GameObject*> places = tagged(level, "PlayerPos");
  for (auto* checkpoint : tagged(level, "life")) {
    // The car comes back just past the gate it drove through, facing on along the road.
    engine::GameObject& respawn = checkpoint->child(0);
    const glm::vec3 past = respawn.position() - checkpoint->position();
    EXPECT_LT(glm::length(past), 8.0f) << respawn.path() << " lies far from its checkpoint";
    EXPECT_GT(glm::dot(respawn.forward(), glm::normalize(past)), 0.7f) << respawn.path() << " faces back through its gate";
    places.push_back(&respawn);
  }
  ASSERT_GE(places.size(), 2u);
  for (auto* place : places) {
    for (const char* car : probeCars) {
      const auto [body, sensor] = standCar(car, place->position(), place->rotation());
      expectStandingFree(body, std::string(car) + " at " + place->path());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRuntime, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });
