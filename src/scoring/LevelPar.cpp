/*
 * Registers the par component and its one setting with the engine's types.
 */
#include "scoring/LevelPar.hpp"

#include "engine/core/TypeRegistry.hpp"

namespace scoring {

void LevelPar::describe(engine::TypeRegistry& types) {
  types.add<LevelPar>("LevelPar").field("seconds", &LevelPar::seconds);
}

}  // namespace scoring
