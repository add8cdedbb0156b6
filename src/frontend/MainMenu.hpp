// The main menu: first-run defaults, the play delay, and the outbound links.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class MainMenu : public engine::Component {
 public:
  // Wired to the scene's own loading and sound controls; no handler here uses them.
  engine::Ref<engine::GameObject> Loading, SoundON, SoundOFF;
  std::string storePageUrl, makerStoreUrl, socialPageUrl;

  void start() override;
  void Select();
  void loadlevelsection();
  void RateUS();
  void MoreGames();
  void FB();

  static void describe(engine::TypeRegistry& types);
};
