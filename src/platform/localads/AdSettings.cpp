/*
 * Reads the ad networks' settings from a JSON file, answers what a placement gets and hands out
 * house ads in turn. Loading fills a fresh object and replaces the current one only after the
 * checks have passed. A failed check throws the place and the reason, which the loader turns into
 * one log line and no fill for both networks. Lookups prefer a placement's own entry over the
 * network's default, and changes made at run time go into the same tables, so the next lookup sees
 * them.
 */
#include "platform/localads/AdSettings.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace platform::localads {
namespace {

// `where` is the path inside the JSON, such as /networks/first/fill, and is empty when the file as
// a whole is at fault.
struct Invalid {
  std::string where, what;
};

// The object form must hold "fail" and nothing else; a second key makes it invalid.
Fill readFill(const nlohmann::json& v, const std::string& where) {
  if (v == "fill") return {Fill::State::Fill, ""};
  if (v == "nofill") return {Fill::State::NoFill, ""};
  if (v.is_object() && v.size() == 1 && v.contains("fail") && v["fail"].is_string()) {
    return {Fill::State::Fail, v["fail"].get<std::string>()};
  }
  throw Invalid{where, "expected \"fill\", \"nofill\" or {\"fail\": message}"};
}

// A missing key gives the fallback, but a present one with a wrong value throws, so a mistake is
// not hidden by the default. Both 0 and 120 are allowed. The type is tested first because get
// would throw its own exception on a text.
double readSeconds(const nlohmann::json& block, const char* key, double fallback, const std::string& where) {
  if (!block.contains(key)) return fallback;
  const auto& v = block[key];
  if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 120.0) {
    throw Invalid{where + "/" + key, "expected seconds from 0 to 120"};
  }
  return v.get<double>();
}

// There is no fallback here: callers for which the key is optional test for it first.
std::string readText(const nlohmann::json& block, const char* key, const std::string& where) {
  if (!block.contains(key) || !block[key].is_string()) throw Invalid{where + "/" + key, "expected a text"};
  return block[key].get<std::string>();
}

}  // namespace

const char* networkName(Network network) { return network == Network::First ? "first" : "second"; }

// The lists are static, so the returned reference stays valid for the rest of the run. Both the
// settings file and the script command check names against them.
const std::vector<std::string>& AdSettings::placements(Network network) {
  static const std::vector<std::string> first{"banner", "interstitial", "rewarded"};
  static const std::vector<std::string> second{"video", "rewardedVideo"};
  return network == Network::First ? first : second;
}

// The entries for single placements have to go as well, since fill would prefer them to the new
// default.
void AdSettings::noFillEverywhere() {
  for (int n = 0; n < 2; ++n) {
    defaults_[n] = {Fill::State::NoFill, ""};
    byPlacement_[n].clear();
  }
}

void AdSettings::load(const std::string& path) {
  try {
    std::ifstream in(path);
    if (!in) throw Invalid{"", "cannot be read"};
    nlohmann::json root;
    try {
      // A parse error is rethrown as Invalid, so it takes the same way out as a wrong value.
      root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
      throw Invalid{"", std::string("is not valid JSON: ") + e.what()};
    }
    if (!root.is_object() || !root.contains("networks") || !root["networks"].is_object()) {
      throw Invalid{"/networks", "expected an object with \"first\" and \"second\""};
    }
    // Values collect here, and an error halfway through leaves none of them in use.
    AdSettings read;
    for (Network network : {Network::First, Network::Second}) {
      const std::string name = networkName(network);
      const std::string where = "/networks/" + name;
      if (!root["networks"].contains(name) || !root["networks"][name].is_object()) throw Invalid{where, "expected an object"};
      const auto& block = root["networks"][name];
      // The enum's value is the index into the arrays kept per network.
      const int n = static_cast<int>(network);
      read.loadSeconds_[n] = readSeconds(block, "loadSeconds", 0.5, where);
      read.defaults_[n] = block.contains("fill") ? readFill(block["fill"], where + "/fill") : Fill{};
      if (block.contains("placements")) {
        if (!block["placements"].is_object()) throw Invalid{where + "/placements", "expected an object"};
        for (auto it = block["placements"].begin(); it != block["placements"].end(); ++it) {
          const auto& known = placements(network);
          // A misspelt placement is reported here; stored, it would sit in the table without the
          // intended placement ever using it.
          if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            throw Invalid{where + "/placements/" + it.key(), "is not a placement of the " + name + " network"};
          }
          read.byPlacement_[n][it.key()] = readFill(it.value(), where + "/placements/" + it.key());
        }
      }
    }
    if (root.contains("interstitial")) read.interstitialSeconds_ = readSeconds(root["interstitial"], "closeAfterSeconds", 5.0, "/interstitial");
    if (root.contains("rewarded")) {
      const auto& r = root["rewarded"];
      read.rewardedSeconds_ = readSeconds(r, "seconds", 15.0, "/rewarded");
      // Without the key the value a fresh AdSettings starts with stays in place.
      if (r.contains("rewardType")) read.rewardType_ = readText(r, "rewardType", "/rewarded");
      if (r.contains("rewardAmount")) {
        if (!r["rewardAmount"].is_number()) throw Invalid{"/rewarded/rewardAmount", "expected a number"};
        read.rewardAmount_ = r["rewardAmount"].get<double>();
      }
    }
    if (root.contains("houseAds")) {
      const auto& list = root["houseAds"];
      // An empty list is refused because nextHouseAd divides by its size.
      if (!list.is_array() || list.empty()) throw Invalid{"/houseAds", "expected a list of at least one ad"};
      // The file's list replaces the one a fresh AdSettings starts with, not extends it.
      read.houseAds_.clear();
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "/houseAds/" + std::to_string(i);
        if (!list[i].is_object()) throw Invalid{where, "expected an object"};
        HouseAd ad;
        ad.title = readText(list[i], "title", where);
        ad.tagline = readText(list[i], "tagline", where);
        ad.action = readText(list[i], "action", where);
        ad.url = readText(list[i], "url", where);
        ad.art = readText(list[i], "art", where);
        if (ad.art != "lot" && ad.art != "paint") throw Invalid{where + "/art", "expected \"lot\" or \"paint\""};
        // The accent is optional and comes as red, green and blue; alpha is set to 1.
        if (list[i].contains("accent")) {
          const auto& c = list[i]["accent"];
          if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number()) {
            throw Invalid{where + "/accent", "expected three numbers from 0 to 1"};
          }
          ad.accent = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1.0f};
        }
        read.houseAds_.push_back(ad);
      }
    }
    *this = std::move(read);
  } catch (const Invalid& e) {
    // Only the fills are reset. Times, reward and house ads keep the values they had before the
    // call.
    noFillEverywhere();
    engine::log::error("ads settings " + path + (e.where.empty() ? "" : " at " + e.where) + ": " + e.what +
                       "; the ad networks have no fill in this run");
  }
}

// With a default of NoFill and an entry that fills "banner", "banner" is filled and "rewarded" is
// not. A name without an entry gets the default.
Fill AdSettings::fill(Network network, const std::string& placement) const {
  const auto& map = byPlacement_[static_cast<int>(network)];
  auto it = map.find(placement);
  return it != map.end() ? it->second : defaults_[static_cast<int>(network)];
}

// An empty placement means the whole network: the default changes and the single entries are
// cleared, or they would still win over it.
void AdSettings::setFill(Network network, const std::string& placement, Fill value) {
  auto& map = byPlacement_[static_cast<int>(network)];
  if (placement.empty()) {
    defaults_[static_cast<int>(network)] = value;
    map.clear();
  } else {
    map[placement] = value;
  }
}

// Goes round the list: with two ads the indices are 0, 1, 0. The reference points into the list,
// so it holds only until a later load replaces that list.
const HouseAd& AdSettings::nextHouseAd() {
  const HouseAd& ad = houseAds_[nextAd_ % houseAds_.size()];
  ++nextAd_;
  return ad;
}

}  // namespace platform::localads
