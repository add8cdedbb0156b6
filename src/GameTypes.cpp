/*
 * Passes the runtime's type registry to the static describe function of one component class after
 * another, and to registerVehicleTypes for the vehicle package. GameWorld takes this function as a
 * constructor argument, so the registry is filled through a callback.
 */
#include "GameTypes.hpp"

#include "autopilot/Autopilot.hpp"
#include "guidance/BayArrow.hpp"
#include "guidance/DriveHint.hpp"
#include "guidance/LevelHint.hpp"
#include "driving/Burst.hpp"
#include "driving/CameraShake.hpp"
#include "driving/CashPickup.hpp"
#include "driving/Demonstration.hpp"
#include "driving/GamePlay.hpp"
#include "driving/Obstacle.hpp"
#include "driving/Player.hpp"
#include "driving/parking.hpp"
#include "driving/pickupspawner.hpp"
#include "driving/GameSetting.hpp"
#include "driving/PersistentAudio.hpp"
#include "driving/LevelSky.hpp"
#include "driving/rotate.hpp"
#include "effects/Camera_SuperHexagon.hpp"
#include "effects/GetColorFree.hpp"
#include "effects/MusicAnalyzerFree.hpp"
#include "engine/core/Runtime.hpp"
#include "frontend/BodyShop.hpp"
#include "frontend/CarBuy.hpp"
#include "frontend/CarCard.hpp"
#include "frontend/CarSelection.hpp"
#include "frontend/LevelSelection.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/PrivacyPolicy.hpp"
#include "frontend/buycolor.hpp"
#include "frontend/splash.hpp"
#include "monetisation/AdsManager.hpp"
#include "monetisation/RewardVideo.hpp"
#include "scoring/CountUp.hpp"
#include "scoring/LevelPar.hpp"
#include "scoring/LevelStars.hpp"
#include "scoring/RunScore.hpp"
#include "scoring/StarRow.hpp"
#include "vehicle/VehicleTypes.hpp"

// The list is kept by hand: a new component class is not picked up here until its header is
// included above and its describe is called below.
void registerGameTypes(engine::Runtime& runtime) {
  // The reference matters: plain auto would ask for a copy, and types added to a copy would never
  // reach the runtime.
  auto& types = runtime.types();
  splash::describe(types);
  MainMenu::describe(types);
  PrivacyPolicy::describe(types);
  LevelSelection::describe(types);
  CarSelection::describe(types);
  CarBuy::describe(types);
  CarCard::describe(types);
  BodyShop::describe(types);
  buycolor::describe(types);
  LevelSky::describe(types);
  rotate::describe(types);
  PersistentAudio::describe(types);
  AdsManager::describe(types);
  RewardVideo::describe(types);
  GamePlay::describe(types);
  GameSetting::describe(types);
  parking::describe(types);
  Player::describe(types);
  Obstacle::describe(types);
  Demonstration::describe(types);
  pickupspawner::describe(types);
  CashPickup::describe(types);
  CameraShake::describe(types);
  Burst::describe(types);
  // One free function covers the vehicle package, so its classes are not listed singly here.
  registerVehicleTypes(types);
  // Registered as plain "Autopilot", without the namespace, with two fields, timeLimit and
  // settleTime. Its elapsed time and attempt count are not published; restart zeroes them whenever
  // the component is enabled.
  autopilot::Autopilot::describe(types);
  guidance::BayArrow::describe(types);
  guidance::LevelHint::describe(types);
  guidance::DriveHint::describe(types);
  scoring::LevelPar::describe(types);
  scoring::RunScore::describe(types);
  scoring::StarRow::describe(types);
  scoring::CountUp::describe(types);
  scoring::LevelStars::describe(types);
  Camera_SuperHexagon::describe(types);
  MusicAnalyzerFree::describe(types);
  GetColorFree::describe(types);
}
