/*
 * Runs the paint shop: shows the stored car, puts colour schemes on two shared materials, sells
 * locked colours for coins and leads on to the drive. Picking a swatch repaints at once, even if
 * the colour is not bought; lockedOnCar_ then holds PlayLevels back until it is bought or an
 * available one is picked. Change_CarColor notes a locked colour in activeColor, and buyColorLogic
 * charges for that one. Coins and ownership flags live in stored progress, and the labels are
 * refreshed after a change.
 */
#include "frontend/BodyShop.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "frontend/StoredProgress.hpp"
#include "frontend/buycolor.hpp"
#include "monetisation/AdsManager.hpp"
#include "monetisation/RewardVideo.hpp"
#include "progress/Keys.hpp"

using engine::GameObject;
using engine::prefs::getInt;
using engine::prefs::setInt;

namespace {
constexpr const char* screen = "BodyShop";

// Throws when there are no graphics or no such material, so callers never get null.
std::shared_ptr<engine::gfx::Material> sharedMaterial(const std::string& name) {
  engine::Graphics* graphics = engine::Graphics::current();
  auto material = graphics ? graphics->materials().find(name) : nullptr;
  if (!material) throw engine::BrokenScene("the shared material '" + name + "' is missing");
  return material;
}
}  // namespace

engine::Ref<BodyShop> BodyShop::instance;

const BodyShop::Scheme BodyShop::schemes[BodyShop::colours] = {
    {{0, 255, 0, 255}, {255, 235, 4, 255}},  {{14, 14, 14, 0}, {0, 255, 198, 0}}, {{255, 198, 0, 0}, {0, 255, 0, 0}},
    {{245, 0, 0, 0}, {255, 86, 4, 0}},       {{255, 0, 255, 0}, {0, 255, 198, 0}}, {{0, 0, 245, 0}, {255, 235, 4, 255}},
};

void BodyShop::start() {
  instance = engine::Ref<BodyShop>::to(this);
  // Drawn once per visit; PlayLevels uses it as the child index into LoadingHints.
  HintNumber = runtime().random().range(0, 7);
  if (getInt(progress::StartGame) == 0) {
    applyScheme(0);
    setInt(progress::StartGame, 1);
  }
  TotalCoins->text = std::to_string(frontend::readBalance(screen));
  // The shop opens in the free scheme whatever was painted before, which agrees with lockedOnCar_
  // starting as false.
  applyScheme(0);
  showChosenCar();
}

void BodyShop::showChosenCar() {
  // The highest valid index, not the count: five cars give 4.
  const int last = static_cast<int>(Players->childCount()) - 1;
  int car = frontend::readIndex(progress::CurrentPlayer, 0, last, 0, screen);
  if (car != 0 && getInt(progress::unlockCar(car)) != 1) {
    // Painting and then driving a car nobody bought would hand it out for free.
    engine::log::error(std::string(screen) + ": car " + std::to_string(car) + " is not owned; showing car 0");
    car = 0;
    // The stored choice is corrected too, not just the display, because other scenes can read it.
    setInt(progress::CurrentPlayer, 0);
  }
  for (int i = 0; i <= last; ++i) Players->child(i).setActive(i == car);
}

// The index is not checked here: it has to be 0..5. Change_CarColor tests its argument first, and
// start passes 0.
void BodyShop::applyScheme(int index) {
  const Scheme& s = schemes[index];
  // The table gives most colours an alpha of 0; a body that see-through would vanish, so paint
  // is always opaque.
  sharedMaterial(PlayerCar)->setColor("_Color", glm::vec4(glm::vec3(s.body) / 255.0f, 1.0f));
  // Table values are divided down to 0..1, so 198 becomes about 0.78.
  sharedMaterial(CarWheels)->setColor("_EmissionColor", glm::vec4(glm::vec3(s.wheelGlow) / 255.0f, 1.0f));
}

// The children of ColorPanel have to be in the order of the scheme table, since one index serves
// both.
buycolor& BodyShop::swatch(int index) { return ColorPanel->child(index).requireComponent<buycolor>(); }

// Sprite, button and lock flag change together, so what the player sees agrees with what
// PlayLevels allows.
void BodyShop::setPlayReady(bool ready) {
  Playbtn->requireComponent<engine::Image>().sprite = ready ? PlayReady : PlayNotReady;
  Playbtn->requireComponent<engine::Button>().interactable = ready;
  lockedOnCar_ = !ready;
}

void BodyShop::Change_CarColor(int index) {
  // Starts the effect that CarEffects switches off again through the delayed call at the end.
  CAR->child(0).setActive(true);
  runtime().require("ColorChange").requireComponent<engine::AudioSource>().play();
  // An index outside 0..5 still plays the sound and effect but leaves paint and buttons alone.
  if (index >= 0 && index < colours) {
    applyScheme(index);
    // Child 1 of a swatch marks it as picked; exactly one mark stays on.
    for (int i = 0; i < colours; ++i) ColorPanel->child(i).child(1).setActive(i == index);
    // Colour 0 is free, so it is handled before any lock is looked at.
    if (index == 0) {
      PriceImage->setActive(false);
      setPlayReady(true);
      buybutton->setActive(false);
    } else if (buycolor& chosen = swatch(index); chosen.Locked) {
      // Remembered for buyColorLogic; free and bought colours leave it unchanged.
      activeColor = index;
      PriceImage->setActive(true);
      // The badge shows what buying will really cost.
      PriceImage->child(0).requireComponent<engine::Text>().text = std::to_string(chosen.price);
      setPlayReady(false);
      buybutton->setActive(true);
    } else {
      Playbtn->setActive(true);
      buybutton->setActive(false);
      PriceImage->setActive(false);
      chosen.unlocking();
      setPlayReady(true);
    }
  }
  invoke("CarEffects", 1.0f);
}

void BodyShop::buyColorLogic() {
  buycolor& chosen = swatch(activeColor);
  // When the coins cannot be spent, no flag is set and the colour stays locked; the player just
  // gets the message.
  if (!frontend::spendCoins(chosen.price, screen)) {
    DonthaveEnoughCash->setActive(true);
    return;
  }
  TotalCoins->text = std::to_string(frontend::readBalance(screen));
  engine::log::info("clore is mine");
  // The stored flag records the purchase, while Locked below updates the live swatch.
  // Change_CarColor reads only Locked, so without that line the colour would still be offered for
  // sale.
  setInt(progress::unlockColor(activeColor), 1);
  chosen.Locked = false;
  Playbtn->setActive(true);
  buybutton->setActive(false);
  PriceImage->setActive(false);
  chosen.unlocking();
  setPlayReady(true);
}

void BodyShop::PlayLevels() {
  // Checked again although the button is disabled, because this handler can be called in other
  // ways than a tap.
  if (lockedOnCar_) {
    engine::log::error(std::string(screen) + ": a colour not bought yet is on the car; driving refused");
    return;
  }
  MainCanvas->setActive(false);
  Loading->setActive(true);
  LoadingHints->child(HintNumber).setActive(true);
  // The load is delayed so that the loading screen and its hint can be seen first.
  invoke("loadLevels", 5.0f);
}

void BodyShop::loadLevels() { runtime().loadScene("GamePlay"); }

void BodyShop::back() {
  runtime().loadScene("LevelSelection");
  // The ad is optional: without an ads manager the way back works just the same.
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
}

void BodyShop::BackToCarSelection() { runtime().loadScene("CarSelection"); }

void BodyShop::ShowRewardedVideo() {
  auto* video = runtime().require("rewardedvideo").getComponent<RewardVideo>();
  if (!video) throw engine::BrokenScene("'rewardedvideo' carries no RewardVideo component");
  // Read before ShowAd, since showing the video may change whether one is loaded. A missing video
  // object counts as not loaded.
  const bool ready = video->rewardBasedVideo && video->rewardBasedVideo->isLoaded();
  video->ShowAd();
  // The video source tells only the routed screens that nothing was loaded; the shop says it itself.
  if (!ready) VideoAdNotAvailable();
}

void BodyShop::RewardeResult() {
  // The label takes the value addCoins returns, so it needs no second read of the balance.
  TotalCoins->text = std::to_string(frontend::addCoins(200, screen));
  VideoPaneltru->setActive(false);
  VideoPaneltru1->setActive(false);
}

void BodyShop::VideoAdNotAvailable() { VideoNotPanel->setActive(true); }

void BodyShop::ShowVideoPanel() { VideoPanel->setActive(true); }

void BodyShop::CarEffects() { CAR->child(0).setActive(false); }

// The handler names "CarEffects" and "loadLevels" are also the strings given to invoke, so a
// rename has to change both places.
void BodyShop::describe(engine::TypeRegistry& types) {
  types.add<BodyShop>("BodyShop")
      .field("MainCanvas", &BodyShop::MainCanvas)
      .field("Loading", &BodyShop::Loading)
      .field("LoadingHints", &BodyShop::LoadingHints)
      .field("PlayNotReady", &BodyShop::PlayNotReady)
      .field("PlayReady", &BodyShop::PlayReady)
      .field("CAR", &BodyShop::CAR)
      .field("Players", &BodyShop::Players)
      .field("PlayerCar", &BodyShop::PlayerCar)
      .field("CarWheels", &BodyShop::CarWheels)
      .field("ColorPanel", &BodyShop::ColorPanel)
      .field("Playbtn", &BodyShop::Playbtn)
      .field("buybutton", &BodyShop::buybutton)
      .field("TotalCoins", &BodyShop::TotalCoins)
      .field("DonthaveEnoughCash", &BodyShop::DonthaveEnoughCash)
      .field("VideoPanel", &BodyShop::VideoPanel)
      .field("PriceImage", &BodyShop::PriceImage)
      .field("VideoNotPanel", &BodyShop::VideoNotPanel)
      .field("VideoPaneltru", &BodyShop::VideoPaneltru)
      .field("VideoPaneltru1", &BodyShop::VideoPaneltru1)
      .handler("Change_CarColor", &BodyShop::Change_CarColor)
      .handler("buyColorLogic", &BodyShop::buyColorLogic)
      .handler("PlayLevels", &BodyShop::PlayLevels)
      .handler("loadLevels", &BodyShop::loadLevels)
      .handler("back", &BodyShop::back)
      .handler("BackToCarSelection", &BodyShop::BackToCarSelection)
      .handler("ShowRewardedVideo", &BodyShop::ShowRewardedVideo)
      .handler("RewardeResult", &BodyShop::RewardeResult)
      .handler("VideoAdNotAvailable", &BodyShop::VideoAdNotAvailable)
      .handler("ShowVideoPanel", &BodyShop::ShowVideoPanel)
      .handler("CarEffects", &BodyShop::CarEffects);
}
