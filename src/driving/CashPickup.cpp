// Depends on the seeded random source and the progress store.
#include "driving/CashPickup.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"

void CashPickup::awake() {
  cash = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
  RandomRun();
  showValue();
}

void CashPickup::RandomRun() {
  while (true) {
    const int v = cash[static_cast<std::size_t>(runtime().random().range(0, 10))];
    if (v < bigValue) {
      Reward = v;
      return;
    }
    if (engine::prefs::getInt(progress::MVCash) == 0) {
      Reward = v;
      engine::prefs::setInt(progress::MVCash, 1);
      return;
    }
  }
}

void CashPickup::showValue() {
  // The coin model carries its value in digits on both faces: "model:cash_coin_<value>".
  if (engine::GameObject* coin = gameObject().findChild("Coin")) {
    if (auto* renderer = coin->getComponent<engine::MeshRenderer>()) renderer->mesh = "model:cash_coin_" + std::to_string(Reward);
  }
}

void CashPickup::describe(engine::TypeRegistry& types) {
  types.add<CashPickup>("CashPickup").field("Reward", &CashPickup::Reward).handler("RandomRun", &CashPickup::RandomRun);
}
