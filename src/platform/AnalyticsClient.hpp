// The analytics service as the game sees it: progression events with up to three texts and an
// optional score. LocalAnalytics records them on disk; a network client can replace it.
#pragma once
#include <optional>
#include <string>

namespace platform {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* statusName(ProgressionStatus status);

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                   const std::string& progression02 = "", const std::string& progression03 = "",
                                   std::optional<int> score = std::nullopt) = 0;
};

// The client of this run (none until the game starts its services).
void useAnalytics(AnalyticsClient* client);
AnalyticsClient* analytics();

}  // namespace platform
