// The level-selection screen: 30 level buttons on two pages, unlocked up to the stored
// highest level, the coin balance, the last played level and two video offers (one more level,
// 200 coins). The rewarded-video routing reaches it through `instane`.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toast.hpp"

class AdsManager;

namespace engine {
class TypeRegistry;
}

class LevelSelection : public engine::Component {
 public:
  static engine::Ref<LevelSelection> instane;

  engine::Ref<engine::ScrollView> mainSlider;
  std::string GreenDot, GrayDOt;
  engine::Ref<engine::Image> Dot1, Dot2;
  engine::Ref<engine::GameObject> LeftArrow, RightArrow;
  engine::Ref<engine::Text> lastPlayedlevel, HighScoreText;
  std::vector<engine::Ref<engine::GameObject>> Buttons_Levels;
  engine::Ref<engine::GameObject> CarCamera;
  engine::Ref<engine::GameObject> videopanelfree, VideoPanel, VideoNotPanel;
  engine::Ref<engine::GameObject> loadingScreenBG;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Toast> lockedToast;  // says how a locked level opens
  std::shared_ptr<engine::AsyncLoad> ao;

  void awake() override;
  void start() override;

  void ValueChangeCheck();
  void ScrollerGoRight();
  void ScrollerGoLeft();
  void PlayBtn(int level);
  void CurrentLevel(int LoadLevel);
  void PlayGame();
  void BackBS();
  void showadd();
  void ShowRewardedVideo(int rw);
  void ShowRewardedVideoFreeCash(int rw);
  void RewardSettings();
  void RewardSettingsCash();
  void SetHighScore();
  void VideoAdNotAvailable();
  void LoadLevelWithRealProgressBar(int a);
  // A tap on a locked level: levels open one after another, so it names the level to finish.
  void LockedLevel(int level);

  int unlockedLevels() const { return unlockLevels; }

  static void describe(engine::TypeRegistry& types);

 private:
  void refreshLevelButtons();
  int storedLockLevels() const;
  void showPage(bool second);
  bool playable(int level) const;
  // Stores the reward kind and hands the request to the ads manager's entry point; without a
  // manager the no-video panel opens at once.
  void requestVideo(int rw, void (AdsManager::*entryPoint)());
  int unlockLevels = 0;
};
