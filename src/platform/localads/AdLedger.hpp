// What the local ad networks were asked and what they answered: every initialisation,
// request, show and result goes to the log and, as one JSON object a line, to
// <data dir>/ads.jsonl, so a test can check what a network received.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/RecordFile.hpp"
#include "platform/KovraAds.hpp"
#include "platform/localads/AdSettings.hpp"

namespace platform::localads {

class AdLedger {
 public:
  explicit AdLedger(std::string path) : record_(std::move(path)) {}
  const std::string& path() const { return record_.path(); }

  // `fields` follow "network", "event" and "unit" in the line, in their own order.
  void write(Network network, const std::string& event, const std::string& unit, const std::string& placement,
             nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  static nlohmann::ordered_json describe(const AdRequest& request);

 private:
  engine::RecordFile record_;
};

}  // namespace platform::localads
