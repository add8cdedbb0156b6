// The ads manager: the process-wide slot screens reach it by, its banner, and the one static
// entry point for progression events, which works in every scene with or without a manager.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "platform/AnalyticsClient.hpp"

namespace engine {
class TypeRegistry;
}

class AdsManager : public engine::Component {
 public:
  static engine::Ref<AdsManager> instance;

  // Writes "Prog:: <status>:<point>" to the log and hands the event to the analytics client.
  static void LogProgressionEvent(platform::ProgressionStatus status, const std::string& world,
                                  const std::string& point);

  void awake() override;
  void HideBanner();
  bool bannerVisible() const { return bannerVisible_; }

  static void describe(engine::TypeRegistry& types);

 private:
  bool bannerVisible_ = false;
};
