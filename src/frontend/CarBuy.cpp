/*
 * Registers the CarBuy type with its price field.
 */
#include "frontend/CarBuy.hpp"

#include "engine/core/TypeRegistry.hpp"

void CarBuy::describe(engine::TypeRegistry& types) { types.add<CarBuy>("CarBuy").field("price", &CarBuy::price); }
