// Names of the keys in the progress store, and the keys composed from an index.
#pragma once
#include <string>

namespace progress {

inline constexpr const char* GameStart = "GameStart";
inline constexpr const char* Policy = "POLICY";
inline constexpr const char* Shadow = "shadow";
inline constexpr const char* AudioListenerValue = "AudioListenerValue";
inline constexpr const char* SteeringMoveValue = "SteeringMoveValue";
inline constexpr const char* MyControls = "MyControls";
inline constexpr const char* UIPattern = "UIPattern";
inline constexpr const char* CurrentPlayer = "CurrentPlayer";
inline constexpr const char* StartGame = "STARTGAME";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* LockLevels = "LockLevels";
inline constexpr const char* LastLevel = "LastLevel";
inline constexpr const char* RestartLevel = "restartlevel";
inline constexpr const char* HighScore = "HighScore";
inline constexpr const char* Life = "Life";
inline constexpr const char* MVCash = "MVCash";
inline constexpr const char* Reward = "Reward";
inline constexpr const char* RewardLS = "RewardLS";
inline constexpr const char* RateUS = "RateUS";
inline constexpr const char* Ads = "ads";
inline constexpr const char* RVFail = "RVFail";

// "CurrentLevel" and "LockLevels" run from 0 to this index.
inline constexpr int lastLevelIndex = 29;

inline std::string unlockCar(int index) { return "UnlockR" + std::to_string(index); }
inline std::string unlockColor(int index) { return "UnlockColor" + std::to_string(index); }
// The best star rating of a level, 0..3; only ever raised.
inline std::string stars(int level) { return "Stars" + std::to_string(level); }
// 1 once a level has been lost: its pause panel then offers "Show me".
inline std::string failed(int level) { return "Failed" + std::to_string(level); }

}  // namespace progress
