// The paint shop: the chosen car on a stage, six colour schemes (0 free, 1..5 bought once),
// repainting the body and wheel materials every car shares, the loading screen with a hint
// before the drive, and the way back with an interstitial.
#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class TypeRegistry;
namespace gfx {
class Material;
}
}  // namespace engine

class buycolor;

class BodyShop : public engine::Component {
 public:
  static engine::Ref<BodyShop> instance;

  struct Scheme {
    glm::vec4 body, wheelGlow;  // 0..255 per channel, as the table holds them
  };
  static constexpr int colours = 6;
  static const Scheme schemes[colours];

  engine::Ref<engine::GameObject> MainCanvas, Loading, LoadingHints;
  std::string PlayNotReady, PlayReady;
  engine::Ref<engine::GameObject> CAR;
  // The cars of the stage, one per car index; the chosen one shows.
  engine::Ref<engine::GameObject> Players;
  std::string PlayerCar = "PlayerCar", CarWheels = "CarWheels";  // the shared materials, by name
  engine::Ref<engine::GameObject> ColorPanel, Playbtn, buybutton;
  engine::Ref<engine::Text> TotalCoins;
  engine::Ref<engine::GameObject> DonthaveEnoughCash, VideoPanel, PriceImage;
  engine::Ref<engine::GameObject> VideoNotPanel, VideoPaneltru, VideoPaneltru1;

  void start() override;

  void Change_CarColor(int index);
  void buyColorLogic();
  void PlayLevels();
  void loadLevels();
  void back();
  void BackToCarSelection();
  void ShowRewardedVideo();
  void RewardeResult();
  void VideoAdNotAvailable();
  void ShowVideoPanel();
  void CarEffects();

  int hint() const { return HintNumber; }
  int chosenColour() const { return activeColor; }

  static void describe(engine::TypeRegistry& types);

 private:
  void applyScheme(int index);
  void setPlayReady(bool ready);
  buycolor& swatch(int index);
  void showChosenCar();
  int HintNumber = 0;
  int activeColor = 0;
  bool lockedOnCar_ = false;  // a colour not yet bought is on the car for a look
};
