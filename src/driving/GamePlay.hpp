// The driving scene's controller: builds the stored level, once it passes the level rules (a
// refused one gets the failure panel, GamePlayLevelRefused.cpp), and places the chosen car at its
// start, prepares the head-up display (control layout, bay marks, lives, coin counter with
// its flying coin) and restores the player's settings; pauses, opens the outcome panels and
// moves the level numbers on (GamePlayOutcomes.cpp). Other components reach it through GP.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "driving/DisplaySettings.hpp"
#include "engine/data/Template.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

class AdsManager;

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
  // Template names ("levels/Level05"), read when played: a broken level refuses itself, not the scene.
  std::vector<std::string> Levels;
  engine::Ref<engine::GameObject> PlayerPosition;
  engine::Ref<engine::GameObject> MainCamera;  // "_MainCamera": the camera tagged "PlayerCam"
  engine::Ref<engine::GameObject> AmReverseLight;
  int soundnumbr = 0;
  engine::Ref<engine::GameObject> freecashVP, VideoNotPanel, VideoPanel, VideoPanel2xCash, rateuspanel;
  std::string storePageUrl;  // the game's page in the store, opened by the rate prompt

  static constexpr int levelCoins = 200;
  static constexpr int videoCoins = 200;
  static constexpr float failedAdDelay = 1.5f;  // seconds the failure panel shows before its ad

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;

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

  // Pause, outcomes and progression.
  void PauseBtn();
  void ResumeBtn();
  void NextBtn();
  void Restartbtn();
  void Levelsbtn();
  void Homesbtn();
  void BodyShopbtn();
  void LevelsIncrement();
  void ShowRateuspanel();
  void RateUS();
  void ShowRewardedVideo(int rw);
  void ShowRewardedVideoSkip(int rw);
  void ShowRewardedVideo2x(int rw);
  void RewardeResult();
  void RewardeResultCash();
  void VideoAdNotAvailable();
  // "Show me": the level again from its start, driven by the autopilot as a demonstration.
  void ShowMe();
  void useFollowCamera();
  void hideDrivingControls() { showLayout(-1); }
  bool paused() const { return paused_; }
  // Completed or failed, through the player car or the last bay: nothing may decide it again.
  bool levelDecided() const;
  // The outcome panels, opened by the player car and the parking points once their delay is over.
  void openLevelComplete();
  // The failure panel says why (`reason`, in its text "FailReason") for a moment before any ad;
  // the parking points' own failure panel asks for none.
  void openLevelFailed(const std::string& reason, bool withInterstitial = true);
  // The interstitial of a failure, once the reason has been read or when the player leaves the panel.
  void FailedPanelAd();
  void playSound(const std::string& objectName);
  void setWarningBeep(bool on);  // the proximity beep of the object "sensor"
  // The car this play drives (the copy of `Player`), or nullptr.
  engine::GameObject* drivenCar() const { return drivenCar_.get(); }
  // The copy of the level this play drives (par time and hint on its root), or nullptr.
  engine::GameObject* level() const { return level_.get(); }

  static void describe(engine::TypeRegistry& types);

 protected:
  engine::Camera* shadowCamera() override;

 private:
  void showLayout(int pattern);
  // The level could not be loaded: no car, and the failure panel says so with a way out.
  void showLevelRefused();
  // The stored index under `key` when it is below `count`; otherwise an error line, 0 stored and used.
  int storedIndex(const char* key, std::size_t count, const char* what, const char* instead);
  void showCameraInUse();
  static void describeOutcomes(engine::TypeBuilder<GamePlay>& builder);
  void setPaused(bool paused);
  // "CurrentLevel" raised by one unless it is the last level; "LockLevels" follows it up.
  void advanceLevel();
  // Writes the offer's reward kind and asks the ads manager for the video, or says none is there.
  void requestVideo(int rw, bool logKind, void (AdsManager::*entry)());
  glm::vec2 DefaultDollerPosition{0.0f};
  int camindex = 0;
  engine::Ref<engine::GameObject> drivenCar_;
  engine::Ref<engine::GameObject> level_;
  bool paused_ = false;
  bool levelRefused_ = false;
  bool failedAdPending_ = false;
  unsigned releasesSeen_ = 0;
};
