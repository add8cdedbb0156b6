/*
 * Names show results and keeps the run's client as a borrowed pointer; a value outside the enum
 * reads as "Failed".
 */
#include "platform/ZeltoAds.hpp"

namespace platform {
namespace {
ZeltoAds* current = nullptr;
}

const char* showResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Failed";
}

void useZelto(ZeltoAds* client) { current = client; }
ZeltoAds* zelto() { return current; }

}  // namespace platform
