/*
 * Switches the linked card on and off along with this component; if the reference gives no card,
 * nothing happens.
 */
#include "frontend/CarCard.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

void CarCard::onEnable() {
  if (auto* shown = card.get()) shown->setActive(true);
}

void CarCard::onDisable() {
  if (auto* shown = card.get()) shown->setActive(false);
}

void CarCard::describe(engine::TypeRegistry& types) { types.add<CarCard>("CarCard").field("card", &CarCard::card); }
