// The main menu: first-run defaults, the play delay, the outbound links, the stored coin
// balance, and leaving the game once the player has confirmed it.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class MainMenu : public engine::Component {
 public:
  // Wired to the scene's own loading and sound controls; no handler here uses them.
  engine::Ref<engine::GameObject> Loading, SoundON, SoundOFF;
  std::string storePageUrl, makerStoreUrl, socialPageUrl;
  engine::Ref<engine::Text> HighScoreText;

  void start() override;
  void Select();
  void loadlevelsection();
  void RateUS();
  void MoreGames();
  void FB();
  void QuitGame();

  static void describe(engine::TypeRegistry& types);
};
