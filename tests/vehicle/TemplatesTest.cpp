// The five car templates: what the game finds on them by name and tag, how big they are, and
// how they drive: each reaches a top speed in the game's range and stops.
#include "DrivingWorld.hpp"
#include "driving/Player.hpp"
#include "driving/parking.hpp"

#include <set>

#include "engine/dynamics/Collider.hpp"
#include "engine/graphics/Camera.hpp"
#include "vehicle/CarFollowCamera.hpp"
#include "vehicle/CarOrbitCamera.hpp"
#include "vehicle/EngineSound.hpp"

using namespace vehicle_test;
using vehicle::CarController;

namespace {

// The name picks the template to load, while the kind only labels failures.
struct Car {
  const char* name;
  const char* kind;
};
const Car cars[] = {{"cars/Car0", "hatchback"}, {"cars/Car1", "saloon"}, {"cars/Car2", "estate"},
                    {"cars/Car3", "small van"}, {"cars/Car4", "sports car"}};

}  // namespace

TEST(CarTemplates, EachCarriesWhatTheGameLooksUpAndTheSizeOfASmallRoadCar) {
  // Length, mass and top speed of each car. Equal triples collapse in a set, so a size of five at
  // the end proves that no two cars share all three, though they may share one or two.
  std::set<std::tuple<float, float, float>> builds;
  for (const Car& c : cars) {
    SCOPED_TRACE(c.kind);
    WorldOptions o;
    o.car = c.name;
    DrivingWorld w(o);
    engine::GameObject& car = w.carObject();
    CarController& ctl = w.car();
    EXPECT_TRUE(car.getComponent<vehicle::EngineSound>());
    EXPECT_GE(ctl.bodySize.z, 4.0f);
    EXPECT_LE(ctl.bodySize.z, 4.6f);
    EXPECT_GE(ctl.bodySize.x, 1.7f);
    EXPECT_LE(ctl.bodySize.x, 1.9f);
    EXPECT_GE(ctl.maxSteerAngle, 35.0f);
    EXPECT_LE(ctl.maxSteerAngle, 40.0f);
    builds.insert({ctl.bodySize.z, ctl.mass, ctl.maxSpeed});

    engine::GameObject* rig = car.findChild("CarCam");
    // ASSERT rather than EXPECT, since the lines after it dereference the pointer.
    ASSERT_TRUE(rig);
    // The rig carries both cameras, and a car starts with the following one on and the orbiting
    // one off.
    EXPECT_TRUE(rig->getComponent<vehicle::CarFollowCamera>()->enabled());
    EXPECT_FALSE(rig->getComponent<vehicle::CarOrbitCamera>()->enabled());
    ASSERT_EQ(rig->childCount(), 1u);
    EXPECT_EQ(rig->child(0).tag(), "PlayerCam");
    EXPECT_TRUE(rig->child(0).getComponent<engine::Camera>());

    engine::GameObject& rlight = w.runtime->requireWithTag("Rlight");
    // The tag is looked up in the whole world, so comparing roots proves that the light found
    // belongs to this car.
    EXPECT_EQ(&rlight.root(), &car);
    ASSERT_GE(rlight.childCount(), 1u);
    EXPECT_FALSE(rlight.child(0).activeSelf()) << "dark until reverse";

    engine::GameObject* sensor = car.findChild("parking");
    ASSERT_TRUE(sensor);
    auto* box = sensor->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    // The sensor may be at most 5 cm smaller than the body: a car 1.8 wide needs a box of 1.75 or
    // more.
    EXPECT_GE(box->size.x, ctl.bodySize.x - 0.05f) << "covers the footprint";
    EXPECT_GE(box->size.z, ctl.bodySize.z - 0.05f);
    EXPECT_TRUE(sensor->getComponent<parking>()) << "the sensor parks the car";
    auto* player = car.getComponent<Player>();
    ASSERT_TRUE(player) << "the root is the player's car";
    EXPECT_EQ(player->MaxLifes, 2) << "the lives display shows up to two spare lives";
    EXPECT_TRUE(player->explosionTemplate);

    EXPECT_LT(glm::length(rig->child(0).localPosition), 1e-4f) << "the camera sits on its rig";
  }
  EXPECT_EQ(builds.size(), 5u) << "five different cars";
}

TEST(CarTemplates, EachReachesATopSpeedInTheGamesRangeAndBrakesToAHold) {
  for (const Car& c : cars) {
    SCOPED_TRACE(c.kind);
    WorldOptions o;
    o.car = c.name;
    // Gas drives towards +z, so a start far back leaves room for 14 seconds of it.
    o.carPosition = {0, 0, -170};
    DrivingWorld w(o);
    // Half a second lets the suspension settle before the height and the wheel contacts are read.
    w.seconds(0.5);
    EXPECT_NEAR(w.carObject().position().y, 0.0f, 0.01f) << "stands on its wheels at the height it was put";
    EXPECT_EQ(*w.physics->world().wheelsInContact(w.car().vehicleId()), 4);
    w.press("Gas");
    w.seconds(14.0);
    const float top = w.car().speed();
    EXPECT_GE(top, 60.0f);
    EXPECT_LE(top, 90.0f);
    // Both limits apply together: a template with a maxSpeed of 80 must reach 78 to 82, and the
    // result must also lie within 60 to 90.
    EXPECT_NEAR(top, w.car().maxSpeed, 2.0f);
    EXPECT_GT(w.car().gear(), 1) << "the semi-automatic box went up";
    w.release("Gas");
    w.press("Brake");
    w.seconds(4.0);
    EXPECT_TRUE(w.car().held());
    EXPECT_EQ(w.car().gear(), 1) << "and came back down";
    // Measured from the origin although the car started at z = -170; the sideways part is still
    // right, because it started at x = 0.
    EXPECT_LT(std::fabs(w.travelled({}, glm::quat(1, 0, 0, 0)).y), 1.0f) << "straight all the way";
  }
}
