// The car-selection screen: one car at a time on a lit stage with an orbit camera, browsing
// with wrap-around, buying with coins, the rate-us unlock, the control-layout pick and the
// start of the driving scene through the loader. The rewarded-video routing reaches it
// through `instance`.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class TypeRegistry;
}

class CarSelection : public engine::Component {
 public:
  static engine::Ref<CarSelection> instance;

  engine::Ref<engine::Text> CashAmount;
  engine::Ref<engine::GameObject> FreeCashPanel, NotEnoughCashDailog, SooryVideoPanel;
  int index = 0;
  engine::Ref<engine::GameObject> CarCamera;
  engine::Ref<engine::GameObject> Players;
  engine::Ref<engine::GameObject> SelectBtn, BuyBtn, RateUsBtn;
  engine::Ref<engine::Text> RikshawPrice;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::Image> fillImage;
  std::shared_ptr<engine::AsyncLoad> ao;
  engine::Ref<engine::GameObject> gamesettings, uipattrenpanel;
  int cars = 0;
  std::string storePageUrl;

  void awake() override;
  void start() override;

  void SetStartCar();
  void NextPlayer();
  void PreviousePlayer();
  void buyLogic();
  void RateUS();
  void SelectUI();
  void SelectedLevel(int ui);
  void loadlevel();
  void Back();
  void Back_MainMenu();
  void ShowRewardedVideo();
  void GiveFreeCash();
  void SooryVideoPanelShow();
  void CloseDailogs();
  void SetHighScore();
  void LoadLevelWithRealProgressBar(int a);
  // The paint shop paints the chosen car, so only an owned car on show can go there.
  void OpenBodyShop();

  bool owned(int car) const;

  static void describe(engine::TypeRegistry& types);

 private:
  // `rateUsIndex` is the car that offers rate-us instead of a price (1 on wake, 100 when browsing).
  void showCar(int rateUsIndex);
  void hideAllCars();
  bool ownedOnShow(const char* what) const;
  engine::GameObject& priceBadge();
};
