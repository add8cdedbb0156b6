// The clearance field on the real levels: wherever its few lookups call a footprint clear or
// blocked, the exact test against every obstacle says the same, for cars of each size, at the
// margins the planner keeps, across the whole lot at many headings; and it settles most of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameTypes.hpp"
#include "autopilot/LevelMap.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/data/Template.hpp"
#include "engine/dynamics/DynamicsTypes.hpp"
#include "engine/graphics/GraphicsTypes.hpp"
#include "engine/sound/SoundTypes.hpp"
#include "engine/ui/UiTypes.hpp"

namespace {

using namespace autopilot;

TEST(ClearanceField, AgreesWithTheExactTestWhereverItDecides) {
  auto runtime = std::make_unique<engine::Runtime>(std::string(CARPARK_BUILD_DIR) + "/content", 1);
  engine::registerUiTypes(runtime->types());
  engine::registerGraphicsTypes(runtime->types());
  engine::registerSoundTypes(runtime->types());
  engine::registerDynamicsTypes(runtime->types());
  registerGameTypes(*runtime);
  runtime->loadBuildOrder();
  runtime->loadSceneNow("splash");
  struct Footprint {
    float halfLength, halfWidth;
  };
  // A parallel gap and a narrow block; a deck of pillars; a harbour of containers and kerbside gaps.
  for (const char* level : {"levels/Level02", "levels/Level16", "levels/Level28"}) {
    engine::GameObject& copy = runtime->instantiate(*runtime->templates().get(level));
    const LevelMap map = LevelMap::fromScene(*runtime, nullptr);
    int decided = 0, tried = 0;
    for (const Footprint car : {Footprint{2.3f, 0.94f}, Footprint{1.8f, 0.8f}, Footprint{0.5f, 2.0f}}) {
      for (float margin : {0.3f, 0.06f, 0.0f}) {
        for (float x = map.low().x; x <= map.high().x; x += 0.37f) {
          for (float z = map.low().y; z <= map.high().y; z += 0.41f) {
            for (int turn = 0; turn < 7; ++turn) {
              Rect r;
              r.centre = {x, z};
              r.along = {std::sin(0.45f * static_cast<float>(turn)), std::cos(0.45f * static_cast<float>(turn))};
              r.halfLength = car.halfLength;
              r.halfWidth = car.halfWidth;
              const ClearanceField::Verdict v = map.clearance().judge(r, margin);
              const Obstacle* hit = nullptr;
              const bool exact = map.blocked(r, margin, &hit);
              ++tried;
              if (v == ClearanceField::Verdict::Unsure) continue;
              ++decided;
              ASSERT_EQ(v == ClearanceField::Verdict::Blocked, exact)
                  << level << " at " << x << ", " << z << " turned " << turn << " margin " << margin << (hit ? " by " + hit->path : "");
            }
          }
        }
      }
    }
    EXPECT_GT(decided, tried * 7 / 10) << level;
    copy.setActive(false);
    runtime->destroy(copy);
    runtime->frame(0.02f);
  }
}

}  // namespace
