// What the local ad networks were asked and what they answered: every initialisation,
// request, show and result goes to the log and, as one JSON object a line, to
// <data dir>/ads.jsonl, so a test can check what a network received.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/KovraAds.hpp"
#include "platform/localads/AdSettings.hpp"

namespace platform::localads {

class AdLedger {
 public:
  explicit AdLedger(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // `fields` follow "network", "event" and "unit" in the line, in their own order.
  void write(Network network, const std::string& event, const std::string& unit, const std::string& placement,
             nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  static nlohmann::ordered_json describe(const AdRequest& request);

 private:
  std::string path_;
};

}  // namespace platform::localads
