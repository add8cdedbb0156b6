// How the local ad networks behave: how long a load takes, whether each placement fills
// (ready, no fill, or a failure with the network's message), how long the full-screen ads
// run, and the house ads they carry. Read from the content folder's ads.json; tests and
// scripts change the fill while the game runs.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace platform::localads {

enum class Network { First, Second };
const char* networkName(Network network);  // "first", "second"

struct Fill {
  enum class State { Fill, NoFill, Fail } state = State::Fill;
  std::string message;  // what a failure reports
  // The message a load that did not fill reports, as the network would word it.
  std::string failureMessage() const { return state == State::NoFill ? "No fill" : message; }
};

// One of the game's own ads: what the creative says and where its button leads.
struct HouseAd {
  std::string title, tagline, action, url;
  std::string art = "lot";  // "lot" or "paint": what the illustration shows
  glm::vec4 accent{1.0f, 0.55f, 0.1f, 1.0f};
};

class AdSettings {
 public:
  // The placements of each network; a first-network placement is the kind of ad.
  static const std::vector<std::string>& placements(Network network);

  // A missing or faulty file leaves every placement at no fill, with one error line naming it.
  void load(const std::string& path);

  Fill fill(Network network, const std::string& placement) const;
  // An empty placement sets the whole network.
  void setFill(Network network, const std::string& placement, Fill fill);

  double loadSeconds(Network network) const { return loadSeconds_[static_cast<int>(network)]; }
  double interstitialSeconds() const { return interstitialSeconds_; }
  double rewardedSeconds() const { return rewardedSeconds_; }
  const std::string& rewardType() const { return rewardType_; }
  double rewardAmount() const { return rewardAmount_; }
  // The house ads in turn, one per show.
  const HouseAd& nextHouseAd();

 private:
  void noFillEverywhere();
  Fill defaults_[2]{{Fill::State::NoFill, ""}, {Fill::State::NoFill, ""}};
  std::map<std::string, Fill> byPlacement_[2];
  double loadSeconds_[2]{0.5, 0.5};
  double interstitialSeconds_ = 5.0;
  double rewardedSeconds_ = 15.0;
  std::string rewardType_ = "coins";
  double rewardAmount_ = 200.0;
  std::vector<HouseAd> houseAds_{HouseAd{"Car Park", "Park like a pro", "PLAY FREE", "", "lot", {1.0f, 0.55f, 0.1f, 1.0f}}};
  std::size_t nextAd_ = 0;
};

}  // namespace platform::localads
