// The minimap: marked objects round the tracked car, heading up, and its corner of the screen.
#include "DrivingWorld.hpp"

#include "vehicle/MiniMap.hpp"

using namespace vehicle_test;
using vehicle::MiniMap;

namespace {

// Returns one JSON object with a comma after it, so that results can be strung together in
// WorldOptions::extra with more text following. The name and tag go in unescaped and must hold no
// quotes or backslashes.
std::string marked(const char* name, const char* tag, glm::vec3 at) {
  return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(at.x) +
         "," + std::to_string(at.y) + "," + std::to_string(at.z) + "]},";
}

}  // namespace

// Each offset is turned by the car's heading and moved to its position to give a world place, and
// the map must turn that back into a place relative to the car.
TEST(MiniMap, ShowsTheMarkedObjectsAroundTheTrackedCarWithItsHeadingUp) {
  struct Case {
    const char* name;
    const char* tag;
    glm::vec3 offset;  // in the car's frame: x left, z ahead
    bool shown;
    glm::vec2 at;  // on the map: x right, y down
  };
  // With a range of 40 the expected place is (-x / 40, -z / 40): the cone 10 to the right gives
  // 0.25, the bay 20 ahead gives -0.5. The finish is about 51 away in a straight line yet shown,
  // because the range bounds x and z separately. The cash at 50 ahead falls outside, and the lamp
  // has a tag the map does not mark.
  const Case cases[] = {
      {"Bay", "P1", {0, 0, 20}, true, {0.0f, -0.5f}},
      {"Cone", "hurdle", {-10, 0, 0}, true, {0.25f, 0.0f}},
      {"Checkpoint", "life", {8, 0, -30}, true, {-0.2f, 0.75f}},
      {"Cash", "CashPick", {0, 0, 50}, false, {}},
      {"Finish", "finish", {-36, 0, 36}, true, {0.9f, -0.9f}},
      {"Lamp", "Untagged", {0, 0, 5}, false, {}},
  };
  // The car faces +x: its left is -z.
  const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // Away from the origin and turned, so that a map which forgot either the position or the heading
  // would fail. The bay 20 ahead lands at (50, 0, -40), the cone 10 to the right at (30, 0, -30).
  const glm::vec3 carAt(30, 0, -40);
  WorldOptions o;
  o.carPosition = carAt;
  o.carHeading = 90.0f;
  for (const Case& c : cases) o.extra += marked(c.name, c.tag, carAt + facing * c.offset);
  o.extra += R"({"name": "GameMap", "components": [{"type": "MiniMap", "range": 40}]},)";
  DrivingWorld w(o);
  auto& map = w.object("GameMap").requireComponent<MiniMap>();
  EXPECT_TRUE(map.marks().empty()) << "nothing tracked yet";
  map.Track(w.carObject());
  EXPECT_EQ(map.tracked(), &w.carObject());
  const auto marks = map.marks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Marks are looked up by tag, so each case needs a tag of its own.
    const auto found = std::find_if(marks.begin(), marks.end(), [&](const MiniMap::Mark& m) { return m.tag == c.tag; });
    // An ASSERT, because the lines below dereference the iterator, which must not be end().
    ASSERT_EQ(found != marks.end(), c.shown);
    if (c.shown) {
      EXPECT_NEAR(found->at.x, c.at.x, 1e-3f);
      EXPECT_NEAR(found->at.y, c.at.y, 1e-3f);
    }
  }
}

TEST(MiniMap, SitsInTheTopRightCornerBelowTheCoins) {
  // The component is built without a world or an object: the area follows from the screen size and
  // the margin alone.
  MiniMap map;
  const engine::gfx::Rect r = map.area({1280, 720});
  EXPECT_FLOAT_EQ(r.x + r.w, 1280.0f - map.margin.x);
  EXPECT_FLOAT_EQ(r.y, map.margin.y);
  EXPECT_GT(r.y, 100.0f) << "the coin counter and lives sit above it";
  const engine::gfx::Rect wide = map.area({1600, 720});
  EXPECT_FLOAT_EQ(wide.x + wide.w, 1600.0f - map.margin.x) << "it follows the right edge of a wider screen";
}

TEST(MiniMap, DrawsOverThePictureOnlyWhileItsObjectIsActive) {
  WorldOptions o;
  o.draw = true;
  o.extra = marked("Bay", "P1", {0, 0, 20}) + R"({"name": "GameMap", "components": [{"type": "MiniMap", "range": 40}]},)";
  DrivingWorld w(o);
  if (!w.graphics->canDraw()) GTEST_SKIP() << "no GL drawing on this machine";
  auto& map = w.object("GameMap").requireComponent<MiniMap>();
  map.Track(w.carObject());
  const engine::gfx::Rect r = map.area({1280, 720});
  const glm::ivec2 middle(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
  auto pixel = [&](glm::ivec2 at) {
    glm::u8vec4 rgba;
    std::string error;
    EXPECT_TRUE(w.graphics->pixel(at.x, at.y, rgba, error)) << error;
    return rgba;
  };
  // The bay is 20 ahead at a range of 40, half of the way from the middle to the top edge, which
  // is a quarter of the map's height. Screen y runs down, hence the minus sign.
  const glm::ivec2 arrow = middle + glm::ivec2(0, 3), bay = middle + glm::ivec2(0, static_cast<int>(-r.h / 4)),
                   corner = glm::ivec2(static_cast<int>(r.x + 20), static_cast<int>(r.y + 40));
  // A frame has to be drawn before its pixels can be read.
  w.frames(1);
  const auto white = pixel(arrow), yellow = pixel(bay), ground = pixel(corner);
  EXPECT_GT(white.r + white.g + white.b, 3 * 230) << "the car's arrow in the middle";
  EXPECT_GT(yellow.r, 200);
  EXPECT_GT(yellow.g, 170);
  EXPECT_LT(yellow.b, 90) << "the bay ahead";
  EXPECT_LT(ground.r + ground.g + ground.b, 3 * 90) << "the map's dark ground";

  w.object("GameMap").setActive(false);
  w.frames(1);
  // The same pixel is read as before: its channels had to sum to less than 270 with the map and
  // must now exceed 360, so one unchanged colour cannot pass both checks.
  const auto sky = pixel(corner);
  EXPECT_GT(sky.r + sky.g + sky.b, 3 * 120) << "hidden, the scene shows through";
}
