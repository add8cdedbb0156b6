// Places the level's five cash pickups at positions drawn from its "CashSpawnPoints" group,
// each position used once, then frees the big-value token for the next batch.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/data/Template.hpp"

namespace engine {
class TypeRegistry;
}

class pickupspawner : public engine::Component {
 public:
  static constexpr int pickups = 5;

  std::shared_ptr<engine::Template> CashPickup;
  int number = 0;  // the 1-based position drawn by the latest placement
  engine::Ref<engine::GameObject> SpawnPoints;

  void awake() override;
  void start() override;
  void SetSettingDefault();

  static void describe(engine::TypeRegistry& types);
};
