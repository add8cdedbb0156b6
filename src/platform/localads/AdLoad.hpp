// One ad's loading at a local network: after the network's load time the placement's fill,
// as configured at that moment, decides between loaded and failed. A new start supersedes
// the pending one; nothing arrives once the ad is gone.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/localads/AdSettings.hpp"

namespace platform::localads {

class LocalAds;

class AdLoad {
 public:
  AdLoad(LocalAds& ads, Network network, std::string placement);
  // `done(filled, message)`: message is the failure's text when not filled.
  void start(const std::string& unit, std::function<void(bool filled, const std::string& message)> done);
  void cancel() { ++*generation_; }

 private:
  LocalAds& ads_;
  Network network_;
  std::string placement_;
  std::shared_ptr<unsigned> generation_ = std::make_shared<unsigned>(0);
};

}  // namespace platform::localads
