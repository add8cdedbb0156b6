// The star rating of a drive on the real driving scene and Level00 (par 20 s, so the time star
// asks for 30 s): what each run earns, what the store keeps after better and worse replays and
// after bad stored values, and what the level-complete panel shows.
#include <filesystem>
#include <optional>

#include "driving/LevelPlay.hpp"
#include "engine/ui/Text.hpp"
#include "scoring/LevelPar.hpp"
#include "scoring/RunScore.hpp"
#include "scoring/StarRating.hpp"
#include "scoring/StarRow.hpp"

using namespace driving_test;

namespace {

// Plays real levels and compares three views of the same result: the stars the run earned, the
// value kept in the store and what the panel shows. Each run starts with play, which loads a level
// on a store with given keys. The fixture's drive then causes an incident, lets time pass, parks
// the car and waits for the panel to settle, so the checks read final sizes and texts. Further
// tests cover a level without a par time, the coin figures while they count up, and the par time
// of each playable level.
enum class Incident { None, Crash, OutOfBounds };

// A double can carry either kind; isFloat decides whether it is written with setFloat or setInt.
struct StoredValue {
  bool isFloat = false;
  double value = 0;
};

// One drive and its expected outcome. earned is the rating of this run alone, while storedAfter is
// the raw number left under "Stars0", which may lie outside 0 to 3.
struct Case {
  const char* what;
  std::optional<StoredValue> stored;  // "Stars0" before the run
  Incident incident;
  float drivingSeconds;  // before the car is put in the bay
  int earned;
  int storedAfter;
  bool storedAfterIsFloat = false;
  std::size_t errorLines = 0;
};

// Counts the log lines from index from onwards that hold both "error" and text. Each comparison
// adds 0 or 1, and earlier lines are left out so that previous cases do not count.
std::size_t errorsAbout(std::size_t from, const std::string& text) {
  std::size_t n = 0;
  const auto& lines = engine::log::lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    n += lines[i].find("error") != std::string::npos && lines[i].find(text) != std::string::npos;
  return n;
}

class StarRating : public LevelPlay {
 protected:
  // Drives Level00 with one spare life: the incident, then time passing, then the car put
  // square in the bay; returns once the level-complete panel is open and its stars have landed.
  void drive(Incident incident, float drivingSeconds) {
    if (incident == Incident::Crash) placeCar({-18.0f, 0.0f, 2.1f}, 0.0f);  // nose into the first cone
    if (incident == Incident::OutOfBounds) placeCar({-28.5f, 0.0f, 0.0f}, 0.0f);
    // The incident is only set up by the car's position, so this time also lets it play out before
    // the car is moved to the bay.
    seconds(drivingSeconds);
    parkInCurrentBay();
    ASSERT_TRUE(until([&] { return active("Canvas/GameComplete"); }, 60 * 8)) << "the level completes";
    // The panel opens before its stars have landed, and their size is final only once the row has
    // settled.
    ASSERT_TRUE(until([&] { return stars().settled(); }, 60 * 3));
  }
  // The helpers look their objects up on each call, because every play builds a new scene and a
  // kept reference would point into the old one.
  scoring::RunScore& score() { return object("GameController").requireComponent<scoring::RunScore>(); }
  scoring::StarRow& stars() { return object("Canvas/GameComplete/Card/Stars").requireComponent<scoring::StarRow>(); }
  engine::Text& starText(int i) {
    return object("Canvas/GameComplete/Card/Stars/Star" + std::to_string(i)).requireComponent<engine::Text>();
  }
  bool reasonShown(int i) { return active("Canvas/GameComplete/Card/Stars/Star" + std::to_string(i) + "/Reason"); }
  std::string reason(int i) {
    return object("Canvas/GameComplete/Card/Stars/Star" + std::to_string(i) + "/Reason")
        .requireComponent<engine::Text>()
        .text;
  }
};

}  // namespace

TEST_F(StarRating, RunsEarnStarsAndTheStoreKeepsTheBest) {
  // A stored value is brought into range for the comparison but written only when the run beats
  // it. A stored 7 counts as 3, so runs of 2 and of 3 both leave the 7 in place. A stored -2
  // counts as 0, so a run of 1 replaces it. The 29 seconds come before parking, and the rest of
  // the drive takes the run past 30.
  const Case cases[] = {
      {"a clean run under par", std::nullopt, Incident::None, 1.0f, 3, 3},
      {"a crash into an obstacle", std::nullopt, Incident::Crash, 3.0f, 2, 2},
      {"out of bounds counts as a crash", std::nullopt, Incident::OutOfBounds, 1.0f, 2, 2},
      {"over par plus the margin", std::nullopt, Incident::None, 29.0f, 2, 2},
      {"a crash and over par", std::nullopt, Incident::Crash, 29.0f, 1, 1},
      {"a worse replay keeps the best", StoredValue{false, 3}, Incident::Crash, 3.0f, 2, 3},
      {"a better replay raises it", StoredValue{false, 1}, Incident::None, 1.0f, 3, 3},
      {"too high reads as 3 and stays stored", StoredValue{false, 7}, Incident::Crash, 3.0f, 2, 7, false, 1},
      {"too high is kept when the run only equals 3", StoredValue{false, 7}, Incident::None, 1.0f, 3, 7, false, 1},
      {"negative reads as 0 and a run raises it", StoredValue{false, -2}, Incident::Crash, 29.0f, 1, 1, false, 1},
      {"a float reads as 0 and a run replaces it", StoredValue{true, 2.5}, Incident::None, 1.0f, 3, 3, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(data.path());  // each run on a store of its own
    std::vector<std::pair<std::string, int>> keys = {{"Life", 1}, {"RateUS", 1}};
    play(0, keys);
    // Written after play, whose keys can only hold ints, and before the drive ends, when the old
    // rating is compared.
    if (c.stored && c.stored->isFloat) store->setFloat("Stars0", static_cast<float>(c.stored->value));
    if (c.stored && !c.stored->isFloat) store->setInt("Stars0", static_cast<int>(c.stored->value));
    // Taken after the setup, so only errors logged during the drive and the reads after it are
    // counted.
    const std::size_t logFrom = engine::log::lines().size();
    drive(c.incident, c.drivingSeconds);
    EXPECT_EQ(score().earnedStars(), c.earned);
    EXPECT_EQ(store->getInt("Stars0"), c.storedAfter);
    EXPECT_EQ(errorsAbout(logFrom, "Stars0"), c.errorLines);
    EXPECT_EQ(reasonShown(2), c.incident != Incident::None);
    // The cases drive for 1, 3 or 29 seconds, so 20 merely separates short from long; it is not
    // the limit of the time star.
    EXPECT_EQ(reasonShown(3), c.drivingSeconds > 20.0f);
    for (int i = 1; i <= 3; ++i) {
      // Star 1 comes with completing the level, star 2 with a drive free of incidents, star 3 with
      // the time.
      const bool earned = i == 1 || (i == 2 && c.incident == Incident::None) || (i == 3 && c.drivingSeconds < 20.0f);
      EXPECT_EQ(starText(i).color, earned ? scoring::earnedColour : scoring::missedColour) << "star " << i;
      EXPECT_FLOAT_EQ(starText(i).fontSize, i == 2 ? 96.0f : 84.0f) << "settled at its size";
    }
    if (c.incident != Incident::None) {
      EXPECT_EQ(reason(2), "Crashed");
    }
    if (c.drivingSeconds > 20.0f) {
      EXPECT_EQ(reason(3), "Par 0:30");
    }
    // Ends this run before the next case deletes the data folder under it. The framework calls
    // TearDown again after the last case, so it must bear being called twice in a row.
    TearDown();
  }
}

TEST_F(StarRating, ALevelWithoutAParGivesTwoStarsAtMostAndSaysSo) {
  play(0, {{"RateUS", 1}});
  // Changed on the loaded copy before the drive. The run is quick and has no incident, so the
  // missing par alone costs the third star.
  gp().level()->requireComponent<scoring::LevelPar>().seconds = 0.0f;  // as a level written without one
  const std::size_t logFrom = engine::log::lines().size();
  drive(Incident::None, 1.0f);
  EXPECT_EQ(score().earnedStars(), 2);
  EXPECT_EQ(store->getInt("Stars0"), 2);
  EXPECT_EQ(errorsAbout(logFrom, "level 0 on 'GameController': the level has no par time"), 1u);
  EXPECT_EQ(reason(3), "No par");
}

TEST_F(StarRating, TheCoinFiguresCountUpWhileTheCoinsArePaidAtOnce) {
  // Level01 with no spare life: its first bay pays 20, then a crash fails the level.
  play(1, {{"Life", 0}, {"HighScore", 0}, {"RateUS", 1}});
  parkInCurrentBay();
  ASSERT_TRUE(until([&] { return store->getInt("HighScore") == 20; }, 60 * 4));
  placeCar({14.2f, 0.0f, -9.7f}, 90.0f);  // nose into the planter by the east end
  ASSERT_TRUE(until([&] { return active("Canvas/GameOver"); }, 60 * 3));
  engine::Text& failed = object("Canvas/GameOver/Card/Earned/Amount").requireComponent<engine::Text>();
  EXPECT_EQ(failed.text, "+0") << "from nothing as the panel opens";
  seconds(0.5f);
  const int halfway = std::stoi(failed.text.substr(1));
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 20);
  seconds(0.6f);
  EXPECT_EQ(failed.text, "+20");
  EXPECT_EQ(store->getInt("Stars1"), 0) << "a failed run rates nothing";
  TearDown();

  play(0, {{"HighScore", 100}, {"RateUS", 1}});
  parkInCurrentBay();
  ASSERT_TRUE(until([&] { return active("Canvas/GameComplete"); }, 60 * 8));
  engine::Text& complete = object("Canvas/GameComplete/Card/Earned/Amount").requireComponent<engine::Text>();
  EXPECT_EQ(complete.text, "+0");
  EXPECT_EQ(store->getInt("HighScore"), 320) << "the bay and the level paid before the figure counts";
  seconds(1.1f);
  EXPECT_EQ(complete.text, "+220");
}

TEST_F(StarRating, EveryLevelTheGamePlaysHasAParTime) {
  play(0);
  // Without this an empty list of levels would pass the loop below unchecked.
  ASSERT_EQ(gp().Levels.size(), 30u);
  for (const std::string& name : gp().Levels) {
    engine::GameObject& copy = runtime->instantiate(*runtime->templates().get(name));
    const auto* par = copy.getComponent<scoring::LevelPar>();
    // A failed expectation does not stop the loop, so one run names every level that lacks a par
    // time.
    EXPECT_TRUE(par && par->seconds > 0.0f) << name;
    runtime->destroy(copy);
    frames(1);
  }
}
