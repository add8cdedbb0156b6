// What a local network tells its client about a full-screen ad it put up, each delivered at
// the start of a frame through the stage, and only while the ad's owner is still alive.
#pragma once
#include <functional>
#include <memory>

#include "platform/localads/AdOverlay.hpp"
#include "platform/localads/AdSettings.hpp"

namespace platform::localads {

class AdStage;

struct FullScreenNotices {
  std::function<void()> reachedEnd;
  std::function<void()> leftApplication;
  std::function<void(bool watched)> closed;
};

// The overlay's listener: posts each notice to the stage, dropped once `alive` has gone. The
// ad's action opens the house ad's page.
AdOverlay::Listener postedThrough(AdStage& stage, std::weak_ptr<bool> alive, const HouseAd& creative,
                                  FullScreenNotices notices);

}  // namespace platform::localads
