// Whole journeys through the screens as a player makes them, headless through the game's script
// of player actions, with the store and the analytics file checked afterwards.
#include <fstream>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/store/ProgressStore.hpp"
#include "game/GameRun.hpp"
#include "support/GameLog.hpp"
#include "support/TempDir.hpp"

using testing_support::runGame;
using testing_support::TempDir;

namespace {

// The screens lay out the same at any size; a small picture keeps the long runs quick.
const char* const smallWindow = "--size 640x360";

// Returns the points of the "Start" events in file order, repeats included, so the list is the
// player's route through the screens. A file that can't be opened gives an empty list.
std::vector<std::string> startedScreens(const std::string& analytics) {
  std::vector<std::string> points;
  std::ifstream in(analytics);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"status\":\"Start\"") == std::string::npos) continue;
    // Nine is the length of the searched text, which puts the position on the first letter of the
    // value; the value then runs to the next quote.
    const auto at = line.find("\"point\":\"") + 9;
    points.push_back(line.substr(at, line.find('"', at) - at));
  }
  return points;
}

// Pixels of the middle third that are plainly red: the bought colour on the car.
int redPixelsInTheMiddle(const std::string& png) {
  int w = 0, h = 0, channels = 0;
  // Asking for 3 channels makes the buffer three bytes a pixel whatever the file holds, so the
  // index below uses 3 and not the channels read back. A picture that can't be loaded gives -1,
  // which fails the caller's minimum just as a car without red does.
  unsigned char* rgb = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!rgb) return -1;
  int red = 0;
  // For a 640x360 picture this is rows 90 to 215 and columns 213 to 425, or 26838 pixels, of which
  // the caller wants more than 1200 red.
  for (int y = h / 4; y < h * 3 / 5; ++y) {
    for (int x = w / 3; x < w * 2 / 3; ++x) {
      const unsigned char* p = rgb + (y * w + x) * 3;
      red += p[0] > 150 && p[1] < 60 && p[2] < 60;
    }
  }
  stbi_image_free(rgb);
  return red;
}

}  // namespace

// Checks the route from the analytics file and the result from the store, both read after the game
// has exited. GamePlay is expected twice in a row because the next level starts without a visit to
// the menus. The 220 coins are 20 for the bay and 200 for the level.
TEST(FrontEndJourney, ANewPlayerWinsTheFirstLevelGoesOnToTheNextAndBackToTheLevels) {
  TempDir data, shots;
  auto run = runGame("journey_first_level.txt", data.str(), smallWindow, shots.str());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> expected = {"MainMenu", "LevelSelection", "CarSelection", "GamePlay", "GamePlay",
                                             "LevelSelection"};
  EXPECT_EQ(startedScreens(data.file("analytics.jsonl")), expected);
  auto store = engine::ProgressStore::open(data.str());
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {"CurrentLevel", 1}, {"LockLevels", 1}, {"LastLevel", 2}, {"restartlevel", 1}, {"CurrentPlayer", 0},
           {"UIPattern", 0}, {"UnlockR0", 1}, {"UnlockR1", 0}, {"HighScore", 220}, {"STARTGAME", 0}}) {
    EXPECT_EQ(store->getInt(key), value) << key;
  }
}

// Two runs share one data folder: the first buys, the second shows that the purchases and the
// remaining coins outlive the process.
TEST(FrontEndJourney, CoinsBuyACarAndAColourThatStayOwnedAndTheColourDrives) {
  TempDir data, shots;
  auto first = runGame("journey_car_and_paint.txt", data.str(), smallWindow, shots.str());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  {
    // The inner block lets go of this store before the second run opens the same folder.
    auto store = engine::ProgressStore::open(data.str());
    // UnlockR2 and UnlockColor4 were not bought, and they show that a purchase opens nothing
    // beside it.
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"HighScore", 100}, {"UnlockR1", 1}, {"CurrentPlayer", 1}, {"UnlockColor3", 1}, {"STARTGAME", 1},
             {"UnlockR2", 0}, {"UnlockColor4", 0}}) {
      EXPECT_EQ(store->getInt(key), value) << key;
    }
  }
  // A run that reports drawing as off has no picture to judge, so only the stored values count
  // there.
  if (first.output.find("drawing is off") == std::string::npos) {
    EXPECT_GT(redPixelsInTheMiddle(shots.file("journey/painted_car_driving.png")), 1200)
        << "the red bought in the paint shop is on the car in the driving scene";
  }
  auto next = runGame("journey_next_run.txt", data.str(), smallWindow, shots.str());
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_NE(testing_support::gameLog(data).find("MainMenu: the player leaves the game"), std::string::npos) << next.output;
  // The script's step after the quit would show up in the output if the game had carried on.
  EXPECT_EQ(next.output.find("expect-scene nowhere"), std::string::npos) << "the run ended at the quit";
  auto store = engine::ProgressStore::open(data.str());
  EXPECT_EQ(store->getInt("HighScore"), 100) << "browsing and backing out spend nothing";
}

// The expectations are in the script itself, so a failed one reaches this test as a non-zero exit
// code.
TEST(FrontEndJourney, ALockedLevelSaysHowItOpensAndThePaintShopsBackGoesToTheLevelsWithAnAd) {
  TempDir data;
  auto run = runGame("keyboard_and_feedback.txt", data.str());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}
