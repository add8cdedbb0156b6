// Physics through scene objects: bodies from colliders, and events reaching the components
// of the objects involved in the right steps.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/dynamics/DynamicsTypes.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/dynamics/Rigidbody.hpp"
#include "support/TempDir.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace {

// Shared by every EventLog in the scene, so the list holds the order of events across objects. It
// outlives a single test and is emptied by open.
std::vector<std::string> events;
// The number of fixed steps since the scene was opened, used to stamp each event.
int step = 0;

// Writes "<step> <object> <event> <other>" for every event its object receives.
class EventLog : public engine::Component {
 public:
  void fixedUpdate() override {
    // Only the ball counts, otherwise each object with this component would advance the step. Once
    // the ball is destroyed the count stands still.
    if (gameObject().name() == "Ball") ++step;
  }
  // The receiver comes before the event and the other object after it, as in "12 Zone enter Ball".
  // The spaces matter, because named and the tests search for them.
  void note(const char* what, const engine::GameObject& other) {
    events.push_back(std::to_string(step) + " " + gameObject().name() + " " + what + " " + other.name());
  }
  void onTriggerEnter(engine::GameObject& o) override { note("enter", o); }
  void onTriggerExit(engine::GameObject& o) override { note("exit", o); }
  void onCollisionEnter(const engine::Collision& c) override {
    note("hit", *c.other);
    normal = c.normal;
  }
  // Holds the normal of the latest collision this object was told of, and zero until there is one.
  glm::vec3 normal{0.0f};
  // Makes the type known under the name the scene text uses, so it has to run before the scene is
  // loaded.
  static void describe(engine::TypeRegistry& types) { types.add<EventLog>("EventLog"); }
};

// Writes a small project into a temporary folder and runs it with real physics. The runtime keeps
// a plain pointer to the physics system, so the fixture owns both and must part them in TearDown.
class DynamicsFixture : public ::testing::Test {
 protected:
  void open(const std::string& scene) {
    // These are globals and would otherwise carry over from an earlier test in the same process.
    events.clear();
    step = 0;
    content.write("build.json", R"({"scenes": ["Lot"]})");
    content.write("scenes/Lot.json", scene);
    runtime = std::make_unique<engine::Runtime>(content.str(), 1);
    // Component types and the physics system must be in place before the load below, which creates
    // the colliders, bodies and logs from the scene text.
    engine::registerDynamicsTypes(runtime->types());
    EventLog::describe(runtime->types());
    physics = std::make_unique<engine::Physics>(*runtime);
    runtime->addSystem(physics.get());
    runtime->loadBuildOrder();
    ASSERT_TRUE(runtime->loadSceneNow("Lot"));
  }
  void TearDown() override {
    // Members are destroyed in reverse order, physics before runtime, so the runtime has to drop
    // its pointer first. The null check covers a test that ended before open made a runtime.
    if (runtime) runtime->removeSystem(physics.get());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
  }
  // Picks the events received by one object. The name must have a space on both sides, so "3 Zone
  // enter Ball" matches Zone but not Ball, which ends the line.
  std::vector<std::string> named(const std::string& who) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.find(" " + who + " ") != std::string::npos) out.push_back(e);
    }
    return out;
  }
  testing_support::TempDir content;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::Physics> physics;
};

// A ball falls 5 m through a 1 m trigger slab onto the ground; a child sensor rides below it.
const char* fallingBall = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "EventLog"}]},
  {"name": "Zone", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "EventLog"}]},
  {"name": "Ball", "position": [0, 5, 0], "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 1}, {"type": "EventLog"}],
   "children": [{"name": "Sensor", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2], "isTrigger": true}, {"type": "EventLog"}]}]}
]})";

}  // namespace

TEST_F(DynamicsFixture, DynamicBodyMovesItsObjectAndComesToRestOnTheGround) {
  open(fallingBall);
  frames(180);
  const float y = runtime->require("Ball").position().y;
  // The ground's centre is at -0.5 and it is 1 m thick, so its top is at 0 and the ball's centre
  // rests one radius above.
  EXPECT_NEAR(y, 0.5f, 0.05f) << "resting on the ground, radius 0.5";
}

TEST_F(DynamicsFixture, TriggerEnterAndExitReachBothSidesOnceInStepOrder) {
  open(fallingBall);
  frames(180);
  const auto zone = named("Zone");
  // The zone spans 1.5 to 2.5 m. The sensor's lower edge starts at 3.9 and enters after a fall of
  // 1.4 m, the ball's at 4.5 after 2 m. Their upper edges, 4.1 and 5.5, leave after 2.6 and 4 m.
  // That fixes the order of the four events.
  ASSERT_EQ(zone.size(), 4u) << ::testing::PrintToString(events);
  // The sensor (0.2 m, one metre below the ball) reaches the zone first and leaves it first.
  auto stepOf = [](const std::string& e) { return std::stoi(e.substr(0, e.find(' '))); };
  EXPECT_NE(zone[0].find("Zone enter Sensor"), std::string::npos) << zone[0];
  EXPECT_NE(zone[1].find("Zone enter Ball"), std::string::npos) << zone[1];
  EXPECT_NE(zone[2].find("Zone exit Sensor"), std::string::npos) << zone[2];
  EXPECT_NE(zone[3].find("Zone exit Ball"), std::string::npos) << zone[3];
  EXPECT_LT(stepOf(zone[0]), stepOf(zone[1]));
  EXPECT_LT(stepOf(zone[1]), stepOf(zone[3]));
  // The sensor's events reach the sensor and, through it, the ball that carries it.
  const auto sensor = named("Sensor");
  EXPECT_NE(std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.find("Sensor enter Zone") != std::string::npos; }), events.end());
  EXPECT_NE(std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.find("Ball enter Zone") != std::string::npos; }), events.end());
}

TEST_F(DynamicsFixture, CollisionEnterComesOnceWithTheNormalTowardsTheReceiver) {
  open(fallingBall);
  frames(240);
  std::vector<std::string> hits;
  for (const auto& e : events) {
    // Cuts off the step number, as the text is compared and the exact step of the landing does not
    // matter.
    if (e.find(" hit ") != std::string::npos) hits.push_back(e.substr(e.find(' ') + 1));
  }
  // Which side of the contact is told first is not part of the test, so the order is made fixed
  // before comparing.
  std::sort(hits.begin(), hits.end());
  EXPECT_EQ(hits, (std::vector<std::string>{"Ball hit Ground", "Ground hit Ball"})) << "resting gives no repeats";
  auto& ball = runtime->require("Ball").requireComponent<EventLog>();
  EXPECT_GT(ball.normal.y, 0.9f) << "from the ground up to the ball";
}

TEST_F(DynamicsFixture, DisabledColliderTakesNoPartAndKinematicBodyStopsAndResumes) {
  open(fallingBall);
  // One frame runs with the zone enabled, so the change below has to take effect on a scene
  // already being simulated.
  frames(1);
  for (const auto& c : runtime->require("Zone").components()) c->setEnabled(false);
  frames(60);
  EXPECT_TRUE(named("Zone").empty()) << ::testing::PrintToString(events);
  auto& rb = runtime->require("Ball").requireComponent<engine::Rigidbody>();
  rb.setKinematic(true);
  const float y = runtime->require("Ball").position().y;
  frames(30);
  // The tolerance is far tighter than the one for resting, because a kinematic body must not drift
  // at all.
  EXPECT_NEAR(runtime->require("Ball").position().y, y, 1e-4f) << "kinematic: stays where it was";
  rb.setKinematic(false);
  frames(120);
  EXPECT_NEAR(runtime->require("Ball").position().y, 0.5f, 0.05f) << "dynamic again: falls with its mass";
}

TEST_F(DynamicsFixture, RemovedBodiesLeaveNoEventsBehind) {
  open(fallingBall);
  // Short enough that the ball and its sensor are still in the air, so the ground has received
  // nothing yet.
  frames(20);
  runtime->destroy(runtime->require("Ball"));
  // Long enough for the ball to have landed had it stayed. Physics must step on without touching
  // the removed objects, and the ground must never hear of them.
  EXPECT_NO_THROW(frames(200));
  EXPECT_TRUE(named("Ground").empty());
}
