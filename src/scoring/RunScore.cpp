/*
 * Measures one drive and turns it into stars and coin figures. The start notes the level and the
 * stored coin total as a baseline; each fixed step then adds time and counts crashes until the
 * level is decided. The outcome methods read those sums, so they must run after the coins are
 * stored. Completion also rates the run and records the rating, while failure only counts coins.
 */
#include "scoring/RunScore.hpp"

#include <algorithm>

#include "driving/GamePlay.hpp"
#include "driving/Player.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"
#include "scoring/CountUp.hpp"
#include "scoring/LevelPar.hpp"
#include "scoring/StarRating.hpp"
#include "scoring/StarRow.hpp"

namespace scoring {

GamePlay& RunScore::controller() const { return gameObject().requireComponent<GamePlay>(); }

std::string RunScore::where() const { return "level " + std::to_string(level_) + " on '" + gameObject().path() + "'"; }

void RunScore::start() {
  level_ = controller().CurrentLevel;
  coinsAtStart_ = engine::prefs::getInt(progress::HighScore);
}

// A par of 0, the component's default, counts as no par at all.
std::optional<float> RunScore::parSeconds() const {
  const engine::GameObject* level = controller().level();
  const LevelPar* par = level ? level->getComponent<LevelPar>() : nullptr;
  if (par && par->seconds > 0.0f) return par->seconds;
  engine::log::error(where() + ": the level has no par time (a LevelPar with seconds above 0 on its root); " +
                     "two stars at most");
  return std::nullopt;
}

void RunScore::fixedUpdate() {
  GamePlay& gp = controller();
  if (gp.levelDecided()) return;
  if (!gp.paused()) seconds_ += runtime().time().fixedDeltaTime;
  // A crash or a trip out of bounds holds the car until its respawn: one incident each.
  const engine::GameObject* car = gp.drivenCar();
  const ::Player* player = car ? car->getComponent<::Player>() : nullptr;
  const bool caught = player && player->kichoo;
  // Only the step where the flag goes from clear to set counts, so a car held for 100 steps adds
  // one crash.
  if (caught && !caught_) ++crashes_;
  caught_ = caught;
}

// Floored at 0 for a total that fell during the drive: 500 at the start and 650 now gives 150, but
// 450 now gives 0.
int RunScore::coinsEarned() const { return std::max(0, engine::prefs::getInt(progress::HighScore) - coinsAtStart_); }

void RunScore::levelCompleted() {
  const std::optional<float> par = parSeconds();
  const Run run{true, crashes_, seconds_, par};
  const Rating rating = rate(run);
  earned_ = rating.count();
  const int best = recordStars(level_, earned_, where());
  engine::log::info("Stars: level " + std::to_string(level_) + " earned " + std::to_string(earned_) + " of 3 in " +
                    clockText(seconds_) + " with " + std::to_string(crashes_) + " crashes; best " +
                    std::to_string(best));
  // Shows the time allowed, not the bare par: a par of 40 s reads "Par 1:00".
  const std::string parLine = par ? "Par " + clockText(allowedSeconds(*par)) : "No par";
  Stars->show(rating.inOrder(), {"", "Crashed", parLine});
  CompleteCoins->countTo(coinsEarned());
}

void RunScore::levelFailed() { FailedCoins->countTo(coinsEarned()); }

void RunScore::describe(engine::TypeRegistry& types) {
  types.add<RunScore>("RunScore")
      .field("Stars", &RunScore::Stars)
      .field("CompleteCoins", &RunScore::CompleteCoins)
      .field("FailedCoins", &RunScore::FailedCoins);
}

}  // namespace scoring
