/*
 * Runs car selection: steps through the cars, sells or unlocks them, and stores the choices the
 * drive depends on. The member index is the car on show, shared by the browsing, buying and
 * selecting handlers; showCar brings the camera and buttons in line with it. Ownership is read
 * from stored progress each time it is needed, so the handlers that unlock a car set the flag and
 * then adjust the buttons themselves. SelectUI stores the car and opens the layout panel;
 * SelectedLevel checks everything again and starts loading.
 */
#include "frontend/CarSelection.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/core/Url.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/store/ProgressStore.hpp"
#include "frontend/CarBuy.hpp"
#include "frontend/LoadLevelWithRealProgressBar.hpp"
#include "frontend/StoredProgress.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"
#include "vehicle/CarOrbitCamera.hpp"

using engine::GameObject;
using engine::prefs::getInt;
using engine::prefs::setInt;

namespace {
constexpr const char* screen = "CarSelection";
}  // namespace

engine::Ref<CarSelection> CarSelection::instance;

void CarSelection::awake() {
  instance = engine::Ref<CarSelection>::to(this);
  // Back to normal speed, whatever the scene before left behind.
  runtime().time().timeScale = 1.0f;
  CashAmount->text = std::to_string(frontend::readBalance(screen));
  // Stored before any ownership check below, since falling back to car 0 relies on it.
  setInt(progress::unlockCar(0), 1);
  // A car outside the list shows car 0, which is always owned.
  index = frontend::readIndex(progress::CurrentPlayer, 0, cars, 0, screen);
  SetStartCar();
  // Active once and then hidden, whatever state the scene gave the panel.
  gamesettings->setActive(true);
  gamesettings->setActive(false);
}

void CarSelection::start() {
  // Only a stored value of exactly 1 picks vertex lighting; any other keeps the default path.
  CarCamera->requireComponent<engine::Camera>().renderingPath =
      getInt(progress::Shadow) == 1 ? engine::gfx::RenderPath::VertexLit : engine::Camera::defaultPath;
  AdsManager::LogProgressionEvent(platform::ProgressionStatus::Start, "Ostrelio", screen);
}

// Only exactly 1 means owned. A stored 2, for example, is logged and counts as not owned, so a
// damaged value never gives a car away.
bool CarSelection::owned(int car) const {
  const int flag = getInt(progress::unlockCar(car));
  if (flag != 0 && flag != 1) {
    engine::log::error(std::string(screen) + ": stored \"" + progress::unlockCar(car) + "\" " + std::to_string(flag) +
                       " is neither 0 nor 1; car " + std::to_string(car) + " counts as not owned");
  }
  return flag == 1;
}

// The badge is the parent of the price text, so hiding it hides the text and its surroundings
// together.
GameObject& CarSelection::priceBadge() {
  GameObject* badge = RikshawPrice->gameObject().parent();
  if (!badge) throw engine::BrokenScene("the price badge (parent of RikshawPrice) is missing");
  return *badge;
}

void CarSelection::hideAllCars() {
  for (int i = 0; i <= cars; ++i) Players->child(i).setActive(false);
}

// Shows the car at index and picks one of three button sets: owned, unlocked by rating, or for
// sale. SetStartCar passes 1 as the rating car; the browsing handlers pass 100, which matches no
// car while the list is shorter. The car shown before is not hidden here, so callers that change
// index call hideAllCars first.
void CarSelection::showCar(int rateUsIndex) {
  GameObject& car = Players->child(index);
  car.setActive(true);
  // The camera has to be pointed at the new car, or it would keep circling the one before.
  CarCamera->requireComponent<vehicle::CarOrbitCamera>().target = engine::Ref<GameObject>::to(&car);
  engine::log::info(std::to_string(index));
  const bool isOwned = owned(index), rateUsCar = index == rateUsIndex;
  if (isOwned) {
    SelectBtn->setActive(true);
    if (!rateUsCar) BuyBtn->setActive(false);
    RateUsBtn->setActive(false);
    priceBadge().setActive(false);
  } else if (rateUsCar) {
    SelectBtn->setActive(false);
    BuyBtn->setActive(false);
    RateUsBtn->setActive(true);
    priceBadge().setActive(false);
  } else {
    SelectBtn->setActive(false);
    BuyBtn->setActive(true);
    RateUsBtn->setActive(false);
    priceBadge().setActive(true);
    // The price is read only for a car on sale, so an owned car can be shown without a CarBuy
    // component.
    RikshawPrice->text = std::to_string(car.requireComponent<CarBuy>().price);
  }
}

void CarSelection::SetStartCar() {
  showCar(1);
  if (owned(index)) engine::log::info(index == 1 ? "zero" : "no zero");
}

void CarSelection::NextPlayer() {
  // Wraps past the end: with cars at 4, index 4 goes to 0.
  index = index + 1 > cars ? 0 : index + 1;
  hideAllCars();
  showCar(100);
  if (owned(index)) engine::log::info(index == 100 ? "zero" : "no zero");
}

void CarSelection::PreviousePlayer() {
  // Wraps the other way: with cars at 4, index 0 goes to 4.
  index = index - 1 < 0 ? cars : index - 1;
  hideAllCars();
  showCar(100);
}

void CarSelection::buyLogic() {
  const int price = Players->child(index).requireComponent<CarBuy>().price;
  // The coins go first and the flag follows only on success, so a failed payment unlocks nothing.
  if (!frontend::spendCoins(price, screen)) {
    NotEnoughCashDailog->setActive(true);
    return;
  }
  CashAmount->text = std::to_string(frontend::readBalance(screen));
  // The buttons are set by hand because showCar does not run again after a purchase.
  BuyBtn->setActive(false);
  setInt(progress::unlockCar(index), 1);
  SelectBtn->setActive(true);
  priceBadge().setActive(false);
}

// Unlocks the car on show without coins. Both flags are set before the page opens, so they are in
// place when the player leaves the game for it.
void CarSelection::RateUS() {
  RateUsBtn->setActive(false);
  setInt(progress::unlockCar(index), 1);
  SelectBtn->setActive(true);
  priceBadge().setActive(false);
  setInt(progress::RateUS, 1);
  engine::openUrl(storePageUrl);
}

// Shared check for the handlers that store index as the current car; the text in what only
// completes the log line.
bool CarSelection::ownedOnShow(const char* what) const {
  if (owned(index)) return true;
  engine::log::error(std::string(screen) + ": car " + std::to_string(index) + " is not owned; " + what + " refused");
  return false;
}

void CarSelection::SelectUI() {
  if (!ownedOnShow("selecting it")) return;
  setInt(progress::CurrentPlayer, index);
  engine::log::info("Current player = " + std::to_string(getInt(progress::CurrentPlayer)));
  uipattrenpanel->setActive(true);
}

void CarSelection::SelectedLevel(int ui) {
  // Tested before anything is stored, so a refused call leaves the saved settings as they were.
  if (ui != 0 && ui != 1) {
    engine::log::error(std::string(screen) + ": control layout " + std::to_string(ui) + " does not exist (0 or 1)");
    return;
  }
  // Checked again because the car on show can have changed since SelectUI.
  if (!ownedOnShow("driving it")) return;
  // The driving scene builds whatever level is stored: never one the player has not unlocked.
  const int unlocked = frontend::readLockLevels(progress::lastLevelIndex, screen);
  const int level = getInt(progress::CurrentLevel);
  // With level 3 as the highest unlocked, a stored 2 is kept, while 7 or -1 is replaced by 3.
  if (level < 0 || level > unlocked) {
    engine::log::error(std::string(screen) + ": stored \"CurrentLevel\" " + std::to_string(level) +
                       " is not an unlocked level (0.." + std::to_string(unlocked) + "); driving level " +
                       std::to_string(unlocked) + " instead");
    setInt(progress::CurrentLevel, unlocked);
  }
  // Layout and car are stored before loading starts, since the next scene can only pick them up
  // from there.
  setInt(progress::UIPattern, ui);
  setInt(progress::CurrentPlayer, index);
  engine::log::info("Current player = " + std::to_string(getInt(progress::CurrentPlayer)));
  LoadLevelWithRealProgressBar(4);
}

void CarSelection::loadlevel() { runtime().loadScene("GamePlay"); }

void CarSelection::Back() { runtime().loadScene("LevelSelection"); }

void CarSelection::Back_MainMenu() { runtime().loadScene("MainMenu"); }

void CarSelection::OpenBodyShop() {
  if (!ownedOnShow("painting it")) return;
  // The body shop reads this key to decide which car to show, so it is set before the scene loads.
  setInt(progress::CurrentPlayer, index);
  runtime().loadScene("BodyShop");
}

void CarSelection::ShowRewardedVideo() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->ShowVideoGiveCashCS();
  } else {
    // Without an ads manager the player still gets an answer: the sorry panel.
    engine::log::info(std::string(screen) + ": no ads manager, so no video");
    SooryVideoPanelShow();
  }
}

void CarSelection::GiveFreeCash() {
  // Added first, because SetHighScore reads the balance again for the label.
  frontend::addCoins(200, screen);
  CloseDailogs();
  SetHighScore();
}

void CarSelection::SooryVideoPanelShow() {
  // Has to come first: CloseDailogs also hides the sorry panel, so the other order would leave
  // nothing open.
  CloseDailogs();
  SooryVideoPanel->setActive(true);
}

void CarSelection::CloseDailogs() {
  FreeCashPanel->setActive(false);
  SooryVideoPanel->setActive(false);
  NotEnoughCashDailog->setActive(false);
}

// Refreshes the cash label from the stored balance and plays the cash sound; no score is kept
// here.
void CarSelection::SetHighScore() {
  CashAmount->text = std::to_string(frontend::readBalance(screen));
  runtime().require("CashSound").requireComponent<engine::AudioSource>().play();
}

void CarSelection::LoadLevelWithRealProgressBar(int a) {
  // The namespace is needed: without it the name would mean this method, not the free routine that
  // does the loading.
  startRoutine(frontend::LoadLevelWithRealProgressBar(*this, Loading, fillImage, ao, a));
}

// The field cars has to equal the last child index of Players, because hideAllCars goes up to and
// including it.
void CarSelection::describe(engine::TypeRegistry& types) {
  types.add<CarSelection>("CarSelection")
      .field("CashAmount", &CarSelection::CashAmount)
      .field("FreeCashPanel", &CarSelection::FreeCashPanel)
      .field("NotEnoughCashDailog", &CarSelection::NotEnoughCashDailog)
      .field("SooryVideoPanel", &CarSelection::SooryVideoPanel)
      .field("CarCamera", &CarSelection::CarCamera)
      .field("Players", &CarSelection::Players)
      .field("SelectBtn", &CarSelection::SelectBtn)
      .field("BuyBtn", &CarSelection::BuyBtn)
      .field("RateUsBtn", &CarSelection::RateUsBtn)
      .field("RikshawPrice", &CarSelection::RikshawPrice)
      .field("Loading", &CarSelection::Loading)
      .field("fillImage", &CarSelection::fillImage)
      .field("gamesettings", &CarSelection::gamesettings)
      .field("uipattrenpanel", &CarSelection::uipattrenpanel)
      .field("cars", &CarSelection::cars)
      .field("storePageUrl", &CarSelection::storePageUrl)
      .handler("SetStartCar", &CarSelection::SetStartCar)
      .handler("NextPlayer", &CarSelection::NextPlayer)
      .handler("PreviousePlayer", &CarSelection::PreviousePlayer)
      .handler("buyLogic", &CarSelection::buyLogic)
      .handler("RateUS", &CarSelection::RateUS)
      .handler("SelectUI", &CarSelection::SelectUI)
      .handler("SelectedLevel", &CarSelection::SelectedLevel)
      .handler("loadlevel", &CarSelection::loadlevel)
      .handler("Back", &CarSelection::Back)
      .handler("Back_MainMenu", &CarSelection::Back_MainMenu)
      .handler("OpenBodyShop", &CarSelection::OpenBodyShop)
      .handler("ShowRewardedVideo", &CarSelection::ShowRewardedVideo)
      .handler("GiveFreeCash", &CarSelection::GiveFreeCash)
      .handler("SooryVideoPanelShow", &CarSelection::SooryVideoPanelShow)
      .handler("CloseDailogs", &CarSelection::CloseDailogs)
      .handler("SetHighScore", &CarSelection::SetHighScore)
      .handler("LoadLevelWithRealProgressBar", &CarSelection::LoadLevelWithRealProgressBar);
}
