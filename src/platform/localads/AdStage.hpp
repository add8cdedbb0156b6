// Where the local ad networks meet the game: their clock, their notifications and their
// overlays. Notifications wait in a queue and reach the game at the start of the next frame,
// on the main thread and outside every handler, as a network's own client would hand them
// over. While a full-screen ad is up it holds every touch, key and control and the game's
// sound is ducked.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "platform/localads/AdOverlay.hpp"

namespace platform::localads {

class AdStage : public engine::System {
 public:
  explicit AdStage(engine::Runtime& runtime);
  ~AdStage() override;

  void beginFrame() override;

  // Delivered at the start of the next frame, in the order posted.
  void post(std::function<void()> notice);
  // Delivered once `seconds` of unscaled game time have passed.
  void after(double seconds, std::function<void()> notice);
  // Unscaled game seconds since the stage joined the runtime.
  double clock() const { return clock_; }
  bool idle() const { return queue_.empty() && timers_.empty(); }
  // Nothing queued (timers of loads may still run).
  bool delivered() const { return queue_.empty(); }

  // A full-screen ad; false when one is already up (the caller reports the failure).
  bool present(AdKind kind, const HouseAd& creative, double seconds, AdOverlay::Listener listener);
  AdOverlay* fullScreen() const { return fullScreen_.get(); }

  // A banner's overlay, shown at once; it goes when removed.
  AdOverlay& addBanner(const HouseAd& creative, std::function<void()> tapped);

  // What the player sees on top: a full-screen ad, else a shown banner, else none.
  AdKind onScreen() const;

 private:
  struct Timer {
    double due;
    std::function<void()> notice;
  };
  void release();
  engine::Runtime& runtime_;
  double clock_ = 0.0;
  std::vector<std::function<void()>> queue_;
  std::vector<Timer> timers_;
  engine::Ref<AdOverlay> fullScreen_;
  std::vector<engine::Ref<AdOverlay>> banners_;
  bool holding_ = false;
};

}  // namespace platform::localads
