// The score of one drive, beside the driving-scene controller on its object: game seconds from
// the start of the drive to the moment the level is decided (paused time not counted), and the
// crashes on the way — every time the car is caught, by an obstacle or out of bounds, since both
// take a life. When the level-complete panel opens it rates the run, keeps the best rating and
// shows the stars and the coins earned counting up; the failure panel counts its coins too.
// Depends on the driving-scene controller, the player car and the progress store.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class TypeRegistry;
}

class GamePlay;

namespace scoring {

class CountUp;
class StarRow;

class RunScore : public engine::Component {
 public:
  engine::Ref<StarRow> Stars;
  engine::Ref<CountUp> CompleteCoins, FailedCoins;

  void start() override;
  void fixedUpdate() override;
  // Called as the outcome panels open, after the level's coins are paid.
  void levelCompleted();
  void levelFailed();

  float seconds() const { return seconds_; }
  int crashes() const { return crashes_; }
  int earnedStars() const { return earned_; }

  static void describe(engine::TypeRegistry& types);

 private:
  GamePlay& controller() const;
  int coinsEarned() const;
  std::string where() const;
  // The level's par; none, with an error line naming the level, when its root has none.
  std::optional<float> parSeconds() const;
  int level_ = 0;
  int coinsAtStart_ = 0;
  float seconds_ = 0.0f;
  int crashes_ = 0;
  bool caught_ = false;
  int earned_ = 0;
};

}  // namespace scoring
