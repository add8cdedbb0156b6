// Depends on the stored ratings and the UI texts of its children.
#include "scoring/LevelStars.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "scoring/StarRating.hpp"

namespace scoring {

void LevelStars::onEnable() {
  const int best = storedStars(level, "LevelSelection, '" + gameObject().path() + "'");
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    gameObject().child(static_cast<long long>(i)).requireComponent<engine::Text>().color =
        static_cast<int>(i) < best ? earnedColour : missedColour;
  }
}

void LevelStars::describe(engine::TypeRegistry& types) {
  types.add<LevelStars>("LevelStars").field("level", &LevelStars::level);
}

}  // namespace scoring
