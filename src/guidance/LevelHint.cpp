/*
 * Registers LevelHint and its text under the names the registry uses.
 */
#include "guidance/LevelHint.hpp"

#include "engine/core/TypeRegistry.hpp"

namespace guidance {

void LevelHint::describe(engine::TypeRegistry& types) {
  types.add<LevelHint>("LevelHint").field("text", &LevelHint::text);
}

}  // namespace guidance
