/*
 * Builds the level and the car in awake, then connects the display, the camera and the stored
 * settings in start. A refused level sets levelRefused_, which cuts both short, so no car is
 * placed and only the failure panel opens. After that the code runs on calls from the scene: bay
 * marks, lives, the coin's flight, the sliders and the camera toggle. Two small states carry it:
 * dollercheck, true while the coin flies, and camindex, 0 for the orbit camera and 1 for the
 * follow camera. Most handlers read references that start fills in, MainCamera above all, so they
 * must not run before it.
 */
#include "driving/GamePlay.hpp"

#include "driving/Demonstration.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/input/Input.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/store/ProgressStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "monetisation/AdsManager.hpp"
#include "progress/Keys.hpp"
#include "vehicle/CarController.hpp"
#include "vehicle/GearButton.hpp"
#include "vehicle/MiniMap.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/Template.hpp"
#include "levels/LevelRules.hpp"

using engine::GameObject;
using engine::prefs::getFloat;
using engine::prefs::getInt;
using engine::prefs::setInt;

engine::Ref<GamePlay> GamePlay::GP;

void GamePlay::awake() {
  const int chosen = storedIndex(progress::CurrentPlayer, AllPlayers.size(), "cars", "car 0 is driven");
  Player = engine::at(AllPlayers, chosen, "AllPlayers");
  // The template is renamed before it is copied, so that the copy is found as "PlayerCar(Clone)"
  // below whichever car was chosen.
  Player->name = "PlayerCar";
  // Called only for its repair of the stored value; uipatternsStart reads the key again in start.
  storedIndex(progress::UIPattern, 2, "control layouts", "layout 0 is shown");
  soundnumbr = runtime().random().range(0, 7);
  LoadLevel();
  // Without a level there is no start place to look for, so drivenCar_ stays empty and drivenCar()
  // gives nullptr.
  if (levelRefused_) return;
  PlayerPosition = engine::Ref<GameObject>::to(&runtime().requireWithTag("PlayerPos"));
  runtime().instantiate(*Player, PlayerPosition->position(), PlayerPosition->rotation());
  GameObject& car = runtime().require("PlayerCar(Clone)");
  drivenCar_ = engine::Ref<GameObject>::to(&car);
  // Once a root of its own, the rig no longer moves with the car's transform, and its camera
  // components place it instead.
  car.requireChild("CarCam").setParent(nullptr);
  GameMap->requireComponent<vehicle::MiniMap>().Track(runtime().require("PlayerCar(Clone)"));
  GameMap->setActive(true);
}

// Repairs the store as well as the result, so later reads of the same key agree with what is
// played. A stored 7 with a count of 5 logs the error, stores 0 and returns 0. An empty list also
// gives 0, which is no valid index there, so callers still index through engine::at.
int GamePlay::storedIndex(const char* key, std::size_t count, const char* what, const char* instead) {
  const int stored = getInt(key);
  if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
  engine::log::error("GamePlay on '" + gameObject().path() + "': the stored \"" + key + "\" " + std::to_string(stored) +
                     " is not one of the " + std::to_string(count) + " " + what + "; " + instead);
  setInt(key, 0);
  return 0;
}

void GamePlay::LoadLevel() {
  // With DeveloperCheck on, the CurrentLevel field is played as it was set and the store is not
  // consulted.
  if (!DeveloperCheck) CurrentLevel = storedIndex(progress::CurrentLevel, Levels.size(), "levels", "level 0 is played");
  const std::string& level = engine::at(Levels, CurrentLevel, "Levels");
  // Held to the level checker's rules before anything of it runs, so the game refuses what the
  // checker refuses, with the same lines.
  const auto refusals = levels::refusalsOf(runtime(), level);
  if (!refusals.empty()) {
    for (const std::string& line : refusals) engine::log::error(line);
    levelRefused_ = true;
    return;
  }
  level_ = engine::Ref<GameObject>::to(&runtime().instantiate(*runtime().templates().get(level)));
  // The index of the last bay, not the number of bays: four children give 3. The cast comes before
  // the subtraction, so no children give -1 and the loop over the marks does nothing.
  ParkingPoints = static_cast<int>(runtime().require("TotalParkings").childCount()) - 1;
  engine::log::info("Total Parking Points = " + std::to_string(ParkingPoints));
  parkingPointLogicStart();
  Spwanerrr->setActive(true);
}

void GamePlay::start() {
  // GP is set here too, since other components reach for it whatever became of the level. The
  // steps further down need the car, which awake did not place.
  if (levelRefused_) {
    GP = engine::Ref<GamePlay>::to(this);
    showLevelRefused();
    return;
  }
  uipatternsStart();
  // The coin's rest place, taken before any flight moves it; StopDollerCheck puts it back there.
  DefaultDollerPosition = DollerImage->gameObject().requireComponent<engine::RectTransform>().position;
  GP = engine::Ref<GamePlay>::to(this);
  ChangeController(getInt(progress::MyControls));
  // Must come before the field of view and the shadow buttons below, which both go through
  // MainCamera.
  MainCamera = engine::Ref<GameObject>::to(&runtime().requireWithTag("PlayerCam"));
  AmReverseLight = engine::Ref<GameObject>::to(&runtime().requireWithTag("Rlight").child(0));
  AudioSlider->setValue(getFloat(progress::AudioListenerValue));
  // Read back from the slider rather than the store, so the volume matches what the slider holds.
  engine::Audio::setListenerVolume(AudioSlider->value());
  setInt(progress::RestartLevel, getInt(progress::CurrentLevel));
  // One above the stored index: stored level 4 leaves 4 in RestartLevel and 5 here.
  setInt(progress::LastLevel, getInt(progress::CurrentLevel) + 1);
  SteeringMoveValue->setValue(getFloat(progress::SteeringMoveValue));
  vehicle::CarController::playerCar->highSpeedSteerAngleAtSpeed = SteeringMoveValue->value();
  HighScoreText->text = std::to_string(getInt(progress::HighScore));
  MainCamera->requireComponent<engine::Camera>().fieldOfView = cmeraSlider->value();
  showCameraInUse();
  releasesSeen_ = engine::Input::current().releases();
  // A stored 1 means shadows off; any other value turns them on.
  if (getInt(progress::Shadow) == 1) {
    shadowsOFF_Btn();
  } else {
    shadowsON_Btn();
  }
  if (!Demonstration::running()) AdsManager::LogProgressionEvent(platform::ProgressionStatus::Start, "Ostrelio", "GamePlay");
}

// Any pattern other than 0 or 1 hides both sets, which is how hideDrivingControls uses it with -1.
void GamePlay::showLayout(int pattern) {
  for (auto* control : {&race, &brake, &left, &right, &steering}) (*control)->setActive(pattern == 0);
  for (auto* control : {&race1, &brake1, &left1, &right1, &steering1}) (*control)->setActive(pattern == 1);
}

void GamePlay::uipatternsStart() {
  const int pattern = getInt(progress::UIPattern);
  if (pattern == 0 || pattern == 1) showLayout(pattern);
}

void GamePlay::parkingPointLogicStart() {
  // The bound is inclusive because ParkingPoints is the last index; ParkingPointImages needs at
  // least that many children.
  for (int i = 0; i <= ParkingPoints; ++i) ParkingPointImages->child(i).setActive(true);
}

void GamePlay::ParkingPointLogicCollection(int CPP) { ParkingPointImages->child(CPP).child(0).setActive(true); }

// Clears all three pictures, then lights those from 0 up to and including the stored Life, so Life
// acts as a last index: 1 lights two pictures, 2 or more lights three. The first is lit in any
// case, even for a negative value.
void GamePlay::LifeImages() {
  for (int i = 0; i < 3; ++i) {
    Lifes->child(i).requireComponent<engine::Button>().interactable = false;
    engine::log::info(std::to_string(i));
  }
  const int lives = getInt(progress::Life);
  for (int i = 0; i <= lives && i < 3; ++i) Lifes->child(i).requireComponent<engine::Button>().interactable = true;
  Lifes->child(0).requireComponent<engine::Button>().interactable = true;
  engine::log::info(std::to_string(lives));
}

// Starts the coin's flight, which fixedUpdate moves until StopDollerCheck ends it a second later.
// The score text changes only then.
void GamePlay::SetHighScore() {
  dollercheck = true;
  invoke("StopDollerCheck", 1.0f);
}

void GamePlay::fixedUpdate() {
  if (!dollercheck) return;
  DollerImage->gameObject().setActive(true);
  auto& coin = DollerImage->gameObject().requireComponent<engine::RectTransform>();
  const glm::vec2 target = positiondoller->gameObject().requireComponent<engine::RectTransform>().screenPosition();
  const glm::vec2 from = coin.screenPosition();
  const glm::vec2 gap = target - from;
  const float stepLength = speed * runtime().time().fixedDeltaTime;
  const float distance = glm::length(gap);
  // Lands exactly on the target once the rest is within one step, so the coin cannot overshoot and
  // a gap of zero is never divided by. With a step of 2, a gap of 10 moves 2 along the line, while
  // a gap of 1.5 ends on the target.
  coin.setScreenPosition(distance <= stepLength ? target : from + gap / distance * stepLength);
}

void GamePlay::StopDollerCheck() {
  HighScoreText->text = std::to_string(getInt(progress::HighScore));
  runtime().require("CashSound").requireComponent<engine::AudioSource>().play();
  // Must be cleared along with hiding the coin, or the next fixedUpdate would show it again.
  dollercheck = false;
  DollerImage->gameObject().setActive(false);
  DollerImage->gameObject().requireComponent<engine::RectTransform>().position = DefaultDollerPosition;
}

void GamePlay::SteeringMoveSpeed() {
  vehicle::CarController::playerCar->highSpeedSteerAngleAtSpeed = SteeringMoveValue->value();
}

void GamePlay::_mainCamera_FOV() { MainCamera->requireComponent<engine::Camera>().fieldOfView = cmeraSlider->value(); }

// Switches on the orbit component alone; the follow component, camindex and the toggle's mark stay
// as they are.
void GamePlay::orbitCamOn() {
  GameObject& rig = MainCamera->root();
  if (auto* orbit = rig.getComponentByName("CarOrbitCamera")) orbit->setEnabled(true);
}

void GamePlay::showCameraInUse() {
  // The rig may start on either camera; the toggle's mark and its next press follow what is seen.
  auto* chase = runtime().require("CarCam").getComponentByName("CarFollowCamera");
  // A rig with no follow component counts as being on the orbit camera.
  const bool follow = chase && chase->enabled();
  CamToggle->child(0).setActive(follow);
  camindex = follow ? 1 : 0;
}

// Does nothing when the follow camera is already in use, so repeated calls do not flip back.
void GamePlay::useFollowCamera() {
  if (camindex == 0) CameraToggle();
}

// Switches the two components in opposite directions, so one at a time places the rig. From
// camindex 0 the follow camera goes on, the orbit camera off, the mark shows and camindex becomes
// 1; the next press reverses it all.
void GamePlay::CameraToggle() {
  if (camindex != 0 && camindex != 1) return;
  const bool follow = camindex == 0;
  CamToggle->child(0).setActive(follow);
  GameObject& rig = runtime().require("CarCam");
  if (auto* orbit = rig.getComponentByName("CarOrbitCamera")) orbit->setEnabled(!follow);
  if (auto* chase = rig.getComponentByName("CarFollowCamera")) chase->setEnabled(follow);
  camindex = follow ? 1 : 0;
  engine::log::info(follow ? "1" : "0");
}

void GamePlay::PlayWithCamera() { MainCamera->requireComponent<engine::Camera>().renderingPath = engine::Camera::defaultPath; }

void GamePlay::ChangeGear() { vehicle::GearButton::instance->ChangeGear(); }

// Never nullptr here, so the shadow buttons act on the scene's camera as well as on pictures and
// store.
engine::Camera* GamePlay::shadowCamera() { return &MainCamera->requireComponent<engine::Camera>(); }

// One builder gathers three groups: the settings shared with DisplaySettings, the fields and
// handlers named here, and those of describeOutcomes.
void GamePlay::describe(engine::TypeRegistry& types) {
  auto b = types.add<GamePlay>("GamePlay");
  describeShared(b);
  b.field("race", &GamePlay::race).field("brake", &GamePlay::brake).field("left", &GamePlay::left)
      .field("right", &GamePlay::right).field("steering", &GamePlay::steering)
      .field("race1", &GamePlay::race1).field("brake1", &GamePlay::brake1).field("left1", &GamePlay::left1)
      .field("right1", &GamePlay::right1).field("steering1", &GamePlay::steering1)
      .field("ParkingPointImages", &GamePlay::ParkingPointImages)
      .field("Spwanerrr", &GamePlay::Spwanerrr)
      .field("buttonD", &GamePlay::buttonD)
      .field("Gear_buttonD_on", &GamePlay::Gear_buttonD_on).field("Gear_buttonD_off", &GamePlay::Gear_buttonD_off)
      .field("Gear_buttonR_on", &GamePlay::Gear_buttonR_on).field("Gear_buttonR_off", &GamePlay::Gear_buttonR_off)
      .field("positiondoller", &GamePlay::positiondoller)
      .field("DollerImage", &GamePlay::DollerImage)
      .field("speed", &GamePlay::speed)
      .field("HighScoreText", &GamePlay::HighScoreText)
      .field("AllPlayers", &GamePlay::AllPlayers)
      .field("cmeraSlider", &GamePlay::cmeraSlider)
      .field("PausePanel", &GamePlay::PausePanel).field("GameComplete", &GamePlay::GameComplete)
      .field("GameOver", &GamePlay::GameOver)
      .field("HitSounds", &GamePlay::HitSounds)
      .field("CamToggle", &GamePlay::CamToggle)
      .field("Lifes", &GamePlay::Lifes)
      .field("GameMap", &GamePlay::GameMap)
      .field("DeveloperCheck", &GamePlay::DeveloperCheck)
      .field("CurrentLevel", &GamePlay::CurrentLevel)
      .field("Levels", &GamePlay::Levels)
      .field("freecashVP", &GamePlay::freecashVP).field("VideoNotPanel", &GamePlay::VideoNotPanel)
      .field("VideoPanel", &GamePlay::VideoPanel).field("VideoPanel2xCash", &GamePlay::VideoPanel2xCash)
      .field("rateuspanel", &GamePlay::rateuspanel)
      .field("storePageUrl", &GamePlay::storePageUrl)
      .handler("ParkingPointLogicCollection", &GamePlay::ParkingPointLogicCollection)
      .handler("LifeImages", &GamePlay::LifeImages)
      .handler("SetHighScore", &GamePlay::SetHighScore)
      .handler("StopDollerCheck", &GamePlay::StopDollerCheck)
      .handler("SteeringMoveSpeed", &GamePlay::SteeringMoveSpeed)
      .handler("_mainCamera_FOV", &GamePlay::_mainCamera_FOV)
      .handler("orbitCamOn", &GamePlay::orbitCamOn)
      .handler("CameraToggle", &GamePlay::CameraToggle)
      .handler("PlayWithCamera", &GamePlay::PlayWithCamera)
      .handler("ChangeGear", &GamePlay::ChangeGear);
  describeOutcomes(b);
}
