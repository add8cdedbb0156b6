// The driving scene's controller: builds the stored level and places the chosen car at its
// start, prepares the head-up display (control layout, bay marks, lives, coin counter with
// its flying coin) and restores the player's settings. Other components reach it through GP.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "driving/DisplaySettings.hpp"
#include "engine/data/Template.hpp"
#include "engine/ui/Text.hpp"

class GamePlay : public DisplaySettings {
 public:
  static engine::Ref<GamePlay> GP;

  engine::Ref<engine::GameObject> race, brake, left, right, steering;
  engine::Ref<engine::GameObject> race1, brake1, left1, right1, steering1;
  int ParkingPoints = -1;
  engine::Ref<engine::GameObject> ParkingPointImages;
  engine::Ref<engine::GameObject> Spwanerrr;
  engine::Ref<engine::GameObject> buttonD;
  std::string Gear_buttonD_on, Gear_buttonD_off, Gear_buttonR_on, Gear_buttonR_off;
  engine::Ref<engine::Image> positiondoller, DollerImage;
  float speed = 10.5f;
  bool dollercheck = false;
  engine::Ref<engine::Text> HighScoreText;
  std::vector<std::shared_ptr<engine::Template>> AllPlayers;
  std::shared_ptr<engine::Template> Player;
  engine::Ref<engine::Slider> cmeraSlider;
  engine::Ref<engine::GameObject> PausePanel, GameComplete, GameOver;
  engine::Ref<engine::GameObject> HitSounds;
  engine::Ref<engine::GameObject> CamToggle;
  engine::Ref<engine::GameObject> Lifes;
  engine::Ref<engine::GameObject> GameMap;
  bool DeveloperCheck = false;
  int CurrentLevel = 0;
  std::vector<std::shared_ptr<engine::Template>> Levels;
  engine::Ref<engine::GameObject> PlayerPosition;
  engine::Ref<engine::GameObject> _MainCamera;
  engine::Ref<engine::GameObject> AmReverseLight;
  int soundnumbr = 0;
  engine::Ref<engine::GameObject> freecashVP, VideoNotPanel, VideoPanel, VideoPanel2xCash, rateuspanel;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

  void LoadLevel();
  void uipatternsStart();
  void parkingPointLogicStart();
  void ParkingPointLogicCollection(int CPP);
  void LifeImages();
  void SetHighScore();
  void StopDollerCheck();

  // The driving side of the settings: the car, the camera and the gear.
  void SteeringMoveSpeed();
  void _mainCamera_FOV();
  void orbitCamOn();
  void CameraToggle();
  void PlayWithCamera();
  void ChangeGear();

  static void describe(engine::TypeRegistry& types);

 protected:
  engine::Camera* shadowCamera() override;

 private:
  void showLayout(int pattern);
  glm::vec2 DefaultDollerPosition{0.0f};
  int camindex = 0;
};
