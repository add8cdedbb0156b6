/*
 * Holds the one analytics client of the run as a borrowed pointer, never deleted here, and turns
 * progression statuses into text; an unlisted value reads "Undefined".
 */
#include "platform/AnalyticsClient.hpp"

namespace platform {
namespace {
AnalyticsClient* current = nullptr;
}

const char* statusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    case ProgressionStatus::Undefined: break;
  }
  return "Undefined";
}

void useAnalytics(AnalyticsClient* client) { current = client; }
AnalyticsClient* analytics() { return current; }

}  // namespace platform
