// Ads as a player meets them, through the real game binary, content and local ad networks:
// the scripts of tests/scripts/ads_*.txt, and what the networks were asked, from ads.jsonl.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "game/GameRun.hpp"
#include "support/JsonLines.hpp"
#include "support/TempDir.hpp"

using testing_support::readJsonLines;
using testing_support::runGame;
using testing_support::TempDir;

namespace {

// Plays scripted runs of the whole game and judges them by exit code and by the ledger the ad
// networks leave behind. Each test has its own temporary directory, so ads.jsonl holds the events
// of that run alone. The file is read here, what flattens an entry to network, event and
// placement, and events picks the entries of one kind in the order they were written. The ledger
// is read only after runGame has returned.
std::vector<nlohmann::ordered_json> ledger(const TempDir& data) { return readJsonLines(data.file("ads.jsonl")); }

std::string what(const nlohmann::ordered_json& e) {
  // Entries without a placement get an empty one, so their text ends in a space.
  return e["network"].get<std::string>() + " " + e["event"].get<std::string>() + " " + e.value("placement", "");
}

std::vector<std::string> events(const TempDir& data, const std::string& event) {
  std::vector<std::string> out;
  for (const auto& e : ledger(data)) {
    if (e["event"] == event) out.push_back(what(e));
  }
  return out;
}

}  // namespace

TEST(AdJourneys, PausingShowsAnInterstitialThatTakesEveryTapAndTheRequestCarriesEveryStep) {
  TempDir data;
  auto run = runGame("ads_pause_interstitial.txt", data.str(), "", data.str());
  // A failed run stops the test here, with the game's output as the message, since its ledger
  // would prove nothing.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(data.file("shots/pause_interstitial.png")));

  const auto lines = ledger(data);
  // The event is compared first because placement is read through a const operator[], which
  // requires the key to exist. Entries of other kinds may lack it.
  auto request = std::find_if(lines.begin(), lines.end(),
                              [](const auto& e) { return e["event"] == "request" && e["placement"] == "interstitial"; });
  // The iterator is dereferenced from here on, so a missing request has to end the test.
  ASSERT_NE(request, lines.end());
  EXPECT_EQ((*request)["unit"], "kovra-unit/carpark-android-interstitial");
  EXPECT_EQ((*request)["testDevices"], nlohmann::ordered_json({"SIMULATOR", "5EA30A3046F418E78B3F7A32D3A8F3A5"}));
  EXPECT_EQ((*request)["keywords"], nlohmann::ordered_json({"game"}));
  EXPECT_EQ((*request)["gender"], "male");
  EXPECT_EQ((*request)["birthday"], "1985-01-01");
  EXPECT_EQ((*request)["childDirectedTreatment"], true);
  // ordered_json keeps the order of the file, and copying the extras into a vector of pairs makes
  // the comparison check that order as well as the values.
  std::vector<std::pair<std::string, std::string>> extras;
  for (auto it = (*request)["extras"].begin(); it != (*request)["extras"].end(); ++it) {
    extras.emplace_back(it.key(), it.value().get<std::string>());
  }
  const std::vector<std::pair<std::string, std::string>> expected{
      {"color_bg", "9B30FF"}, {"tag_for_under_age_of_consent", "true"}, {"max_ad_content_rating", "G"}};
  EXPECT_EQ(extras, expected);
  // The banner is asked for once with the same request; the main menu keeps it hidden.
  EXPECT_EQ(events(data, "request").front(), "first request banner");
}

TEST(AdJourneys, WithTheFirstNetworkAtNoFillTheSecondNetworkStandsInAndANewInterstitialIsAskedFor) {
  TempDir data;
  auto run = runGame("ads_fallback.txt", data.str());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto sequence = [&] {
    std::vector<std::string> out;
    // Requests and shows go into one list because their order relative to each other is what the
    // test is about.
    for (const auto& e : ledger(data)) {
      if (e["event"] == "request" || e["event"] == "show") out.push_back(what(e));
    }
    return out;
  }();
  // The interstitial asked for at the start brings no ad, so the show falls to the second network,
  // and a fresh interstitial request follows it.
  const std::vector<std::string> expected{"first request banner", "first request interstitial",
                                          "second show video", "first request interstitial"};
  EXPECT_EQ(sequence, expected);
}

TEST(AdJourneys, ShowAdFourTimesAlternatesBetweenTheNetworks) {
  TempDir data;
  auto run = runGame("ads_show_ad.txt", data.str());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The third call is the first network's turn again, but its interstitial went with the first
  // call, so the second network stands in. The fourth call is the second network's own turn.
  const std::vector<std::string> shows{"first show interstitial", "second show video", "second show video",
                                       "second show video"};
  EXPECT_EQ(events(data, "show"), shows);
  // Only the third, finding its interstitial spent, asks for a new one.
  EXPECT_EQ(events(data, "request").size(), 3u);
}

TEST(AdJourneys, ADrivingSceneCoinVideoPaysExactly200WhenWatchedAndNothingWhenSkipped) {
  TempDir data;
  auto run = runGame("ads_coin_video.txt", data.str(), "", data.str());
  // The exit code is the whole verdict here; the ledger is not read.
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(AdJourneys, ASkipLevelVideoOnTheLastLevelOpensLevelSelectionWithTheLevelUnchanged) {
  TempDir data;
  auto run = runGame("ads_skip_last_level.txt", data.str());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(AdJourneys, LevelSelectionCarSelectionAndPaintShopVideosPay) {
  TempDir data;
  auto run = runGame("ads_screen_videos.txt", data.str(), "", data.str());
  // This is an EXPECT, so the ledger is still checked when the script fails.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The paint shop's video is the first network's: its request is empty, unlike the banner's.
  for (const auto& e : ledger(data)) {
    if (e["event"] == "request" && e["placement"] == "rewarded") {
      EXPECT_TRUE(e["testDevices"].empty());
      EXPECT_TRUE(e["extras"].empty());
      EXPECT_FALSE(e.contains("gender"));
    }
  }
}
