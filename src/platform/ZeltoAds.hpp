// The second ad network as the game sees it: initialisation with a game identifier and a test
// switch, readiness by placement, and a show whose options carry the one result handler the
// client calls (Failed, Skipped or Finished) on the main thread between frames.
// LocalZeltoAds (localads/) draws them on screen; the network's own client can replace it.
#pragma once
#include <functional>
#include <string>

namespace platform {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* showResultName(ShowResult result);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class ZeltoAds {
 public:
  virtual ~ZeltoAds() = default;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  // The default placement.
  virtual bool isReady() const = 0;
  // An empty identifier asks about the default placement.
  virtual bool isReady(const std::string& placementId) const = 0;
  virtual void show(ShowOptions options = {}) = 0;
  virtual void show(const std::string& placementId, ShowOptions options = {}) = 0;
};

// The client of this run (none until the game starts its services).
void useZelto(ZeltoAds* client);
ZeltoAds* zelto();

}  // namespace platform
