// What the player sees when the stored level breaks a level rule: the failure panel, worded for a
// level that could not be loaded, with Levels and Home. No retry, which would meet the same file,
// and no skip: the player's progress and "CurrentLevel" stay as they were.
#include "driving/GamePlay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "progress/Keys.hpp"

void GamePlay::showLevelRefused() {
  uipatternsStart();
  HighScoreText->text = std::to_string(engine::prefs::getInt(progress::HighScore));
  engine::GameObject& card = GameOver->requireChild("Card");
  card.requireChild("Title").requireComponent<engine::Text>().text = "SORRY";
  card.requireChild("FailReason").requireComponent<engine::Text>().text = "This level could not be loaded";
  card.requireChild("SkipLevel").setActive(false);
  // The row loses its first button; the two left close up under the middle.
  engine::GameObject& restart = card.requireChild("Restart");
  restart.setActive(false);
  auto& levels = card.requireChild("Levels").requireComponent<engine::RectTransform>();
  auto& home = card.requireChild("Home").requireComponent<engine::RectTransform>();
  const float shift = (levels.position.x - restart.requireComponent<engine::RectTransform>().position.x) / 2.0f;
  levels.position.x -= shift;
  home.position.x -= shift;
  GameOver->setActive(true);
  engine::log::info("GamePlay: level " + std::to_string(CurrentLevel) +
                    " is not played; the player is offered Levels and Home");
}
