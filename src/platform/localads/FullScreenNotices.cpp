/*
 * Builds an overlay listener that posts to the stage instead of calling the client from inside the
 * overlay.
 */
#include "platform/localads/FullScreenNotices.hpp"

#include "engine/core/Url.hpp"
#include "platform/localads/AdStage.hpp"

namespace platform::localads {

AdOverlay::Listener postedThrough(AdStage& stage, std::weak_ptr<bool> alive, const HouseAd& creative,
                                  FullScreenNotices notices) {
  auto deliver = [&stage, alive](std::function<void()> notice) {
    if (!notice) return;
    // The owner is checked when the notice runs, not when it is posted, since it may be destroyed
    // in between.
    stage.post([alive, notice = std::move(notice)] {
      if (!alive.expired()) notice();
    });
  };
  AdOverlay::Listener listener;
  listener.reachedEnd = [deliver, n = notices.reachedEnd] { deliver(n); };
  // The address is copied, so the listener does not depend on the creative reference staying
  // valid.
  listener.action = [deliver, n = notices.leftApplication, url = creative.url] {
    engine::openUrl(url);
    deliver(n);
  };
  listener.ended = [deliver, n = notices.closed](bool watched) {
    if (n) deliver([n, watched] { n(watched); });
  };
  return listener;
}

}  // namespace platform::localads
