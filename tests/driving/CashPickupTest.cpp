// Cash pickups: where the spawner puts them and the values they draw.
#include <set>

#include <nlohmann/json.hpp>

#include "LevelPlay.hpp"
#include "driving/CashPickup.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/MeshRenderer.hpp"

using namespace driving_test;

namespace {
// Collects the pickups among the active objects, in visiting order; the tests compare them with
// the level's template, the value table or a second run. The pointers are borrowed and hold only
// while their objects live.
std::vector<CashPickup*> pickups(engine::Runtime& runtime) {
  std::vector<CashPickup*> found;
  runtime.visitActive([&](engine::GameObject& o) {
    if (auto* p = o.getComponent<CashPickup>()) found.push_back(p);
  });
  return found;
}
}  // namespace

TEST_F(LevelPlay, FivePickupsOnDifferentSpawnPointsAndNeverTheLastOfMore) {
  open({{"CurrentLevel", 0}});
  // The spawner uses the level's points up; its template still has them all, in order.
  std::vector<glm::vec3> points;
  auto level = runtime->templates().get("levels/Level00");
  const nlohmann::json root = level->data();
  const auto& objects = root["objects"][0]["children"];
  for (const auto& child : objects) {
    if (child.value("name", "") != "CashSpawnPoints") continue;
    for (const auto& spot : child["children"]) points.push_back({spot["position"][0], spot["position"][1], spot["position"][2]});
  }
  // Six is the least that makes the last check mean something: with five points for five pickups,
  // the last one would have to be used.
  ASSERT_GE(points.size(), 6u);
  const auto placed = pickups(*runtime);
  ASSERT_EQ(placed.size(), 5u);
  std::set<std::size_t> used;
  for (CashPickup* p : placed) {
    const glm::vec3 at = p->gameObject().position();
    // One past the end stands for "no point matched", which the assertion below turns into a
    // failure.
    std::size_t index = points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (glm::distance(at, points[i]) < 0.01f) index = i;
    }
    ASSERT_LT(index, points.size()) << "on a spawn point";
    used.insert(index);
    EXPECT_EQ(p->gameObject().tag(), "CashPick");
    EXPECT_EQ(p->gameObject().findChild("Coin")->requireComponent<engine::MeshRenderer>().mesh,
              "model:cash_coin_" + std::to_string(p->Reward))
        << "the coin shows its value";
  }
  // A set drops repeats, so five entries for five pickups means no two share a point.
  EXPECT_EQ(used.size(), 5u) << "each point once";
  EXPECT_EQ(used.count(points.size() - 1), 0u) << "with more than five, the last point is never drawn";
  EXPECT_EQ(store->getInt("MVCash"), 0) << "the token is free for the next batch";
}

TEST_F(LevelPlay, ABatchHoldsAtMostOneBigValueAndEveryValueIsOfTheTable) {
  open({{"CurrentLevel", 0}});
  auto pickup = runtime->templates().get("pickups/CashPickup");
  std::set<int> seen;
  int batchesWithoutBig = 0;
  for (int batch = 0; batch < 300; ++batch) {
    // Clears the token by hand, so that each batch of five starts fresh without the spawner.
    engine::prefs::setInt("MVCash", 0);
    int big = 0;
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& made = runtime->instantiate(*pickup);
      const int value = made.requireComponent<CashPickup>().Reward;
      seen.insert(value);
      EXPECT_EQ(value % 5, 0);
      // The comparison adds 1 for each value of 25 or more, which is what counts as big here.
      big += value >= 25;
      runtime->destroy(made);
    }
    EXPECT_LE(big, 1) << "batch " << batch;
    batchesWithoutBig += big == 0;
    frames(1);
  }
  // Equality works both ways: no value outside the ten turned up, and each of the ten was drawn at
  // least once in 1500 draws.
  EXPECT_EQ(seen, (std::set<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
  // Four of the ten values are below 25. With equal chances, five small draws in a row come to
  // 0.4^5, about 0.01, or some 3 batches in 300, so 15 leaves wide room.
  EXPECT_LT(batchesWithoutBig, 15) << "about 1 batch in 100 draws no big value";
}

TEST_F(LevelPlay, TheSameSeedPlacesTheSamePickups) {
  std::vector<std::pair<glm::vec3, int>> first;
  for (int run = 0; run < 2; ++run) {
    // Opening twice in one test needs the first world dropped in between. On the first pass there
    // is nothing to drop.
    TearDown();
    open({{"CurrentLevel", 1}});
    std::vector<std::pair<glm::vec3, int>> now;
    for (CashPickup* p : pickups(*runtime)) now.push_back({p->gameObject().position(), p->Reward});
    if (run == 0) {
      first = now;
      continue;
    }
    ASSERT_EQ(now.size(), first.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
      // Exact comparison without a tolerance: the same seed must repeat the same arithmetic. It
      // also relies on both runs visiting the pickups in the same order.
      EXPECT_EQ(now[i].first, first[i].first);
      EXPECT_EQ(now[i].second, first[i].second);
    }
  }
}
