// Depends on the seeded random source and the progress store.
#include "driving/pickupspawner.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"

void pickupspawner::awake() {
  // The level's check has named a missing group already; without one no pickup is placed.
  SpawnPoints = engine::Ref<engine::GameObject>::to(runtime().find("CashSpawnPoints"));
  SpawnPoints.setLabel("SpawnPoints");
}

void pickupspawner::start() {
  if (engine::GameObject* group = SpawnPoints.get()) {
    for (int i = 0; i < pickups && group->childCount() > 0; ++i) {
      const int n = static_cast<int>(group->childCount());
      // Never the last position while more than one is left, so placements keep the group's order.
      number = n == 1 ? 1 : runtime().random().range(1, n);
      engine::GameObject& spot = group->child(number - 1);
      runtime().instantiate(*CashPickup, spot.position(), spot.rotation());
      spot.setParent(nullptr);
      runtime().destroy(spot);
    }
  }
  SetSettingDefault();
}

void pickupspawner::SetSettingDefault() {
  engine::prefs::setInt(progress::MVCash, 0);
  engine::log::info(std::to_string(engine::prefs::getInt(progress::MVCash)));
}

void pickupspawner::describe(engine::TypeRegistry& types) {
  types.add<pickupspawner>("pickupspawner")
      .field("CashPickup", &pickupspawner::CashPickup)
      .handler("SetSettingDefault", &pickupspawner::SetSettingDefault);
}
