/*
 * Loads a banner, puts it on the stage and reports what happens to it. A filled load takes the
 * next house ad, replaces the former overlay and places the new one; a tap queues its notices on
 * the stage. The alive_ token guards callbacks that may run after the view is destroyed, and
 * hidden_ carries the wish to hide across loads.
 */
#include "platform/localads/LocalBannerView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Url.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/localads/LocalAds.hpp"

namespace platform::localads {
namespace {

// Anchor and pivot of a banner at a screen position, 24 reference units inside the edges
// where it does not touch the top-left corner it normally sits in.
void placeAt(engine::RectTransform& rt, AdPosition position, AdSize size) {
  // One point serves as anchor and pivot, so the same spot of banner and screen line up whatever
  // the size: Bottom gives 0.5, 1.0, the middle of the lower edge on both.
  glm::vec2 at{0.0f, 0.0f};
  switch (position) {
    case AdPosition::Top: at = {0.5f, 0.0f}; break;
    case AdPosition::Bottom: at = {0.5f, 1.0f}; break;
    case AdPosition::TopLeft: at = {0.0f, 0.0f}; break;
    case AdPosition::TopRight: at = {1.0f, 0.0f}; break;
    case AdPosition::BottomLeft: at = {0.0f, 1.0f}; break;
    case AdPosition::BottomRight: at = {1.0f, 1.0f}; break;
    case AdPosition::Center: at = {0.5f, 0.5f}; break;
  }
  rt.anchorMin = rt.anchorMax = rt.pivot = at;
  rt.position = {0.0f, 0.0f};
  rt.size = {static_cast<float>(size.width), static_cast<float>(size.height)};
}

const char* positionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "center";
  }
  return "top-left";
}

}  // namespace

LocalBannerView::LocalBannerView(LocalAds& ads, std::string unit, AdSize size, AdPosition position)
    : ads_(ads), unit_(std::move(unit)), size_(size), position_(position), load_(ads, Network::First, "banner") {}

LocalBannerView::~LocalBannerView() { destroy(); }

void LocalBannerView::loadAd(const AdRequest& request) {
  if (destroyed_) return;
  auto fields = AdLedger::describe(request);
  // Size and position join the request's own fields in the ledger, a 320 by 50 banner as "320x50".
  fields["size"] = std::to_string(size_.width) + "x" + std::to_string(size_.height);
  fields["position"] = positionName(position_);
  ads_.ledger().write(Network::First, "request", unit_, "banner", fields);
  load_.start(unit_, [this](bool filled, const std::string& message) {
    if (filled) {
      loaded();
    } else {
      notices.failedToLoad.notify(message);
    }
  });
}

void LocalBannerView::loaded() {
  AdStage* stage = ads_.stage();
  if (!stage) return;
  // The former banner leaves first, so a reload does not stack two overlays in the same place.
  if (AdOverlay* old = overlay_.get()) old->removeFromScreen();
  std::weak_ptr<bool> alive = alive_;
  // Kept as a copy, because a tap needs the address long after this load is over.
  creative_ = ads_.settings().nextHouseAd();
  AdOverlay& banner = stage->addBanner(creative_, [this, alive] {
    if (!alive.expired()) tapped();
  });
  placeAt(banner.control("AdBanner")->requireComponent<engine::RectTransform>(), position_, size_);
  // A hide called while the load was still running takes effect here: the overlay exists but stays
  // inactive until show.
  banner.gameObject().setActive(!hidden_);
  overlay_ = engine::Ref<AdOverlay>::to(&banner);
  notices.loaded.notify();
}

void LocalBannerView::tapped() {
  AdStage* stage = ads_.stage();
  if (!stage) return;
  ads_.ledger().write(Network::First, "clicked", unit_, "banner");
  std::weak_ptr<bool> alive = alive_;
  // The three notices run in the order posted, within one frame: opening, leftApplication, closed.
  // Each looks at the token again, since a handler of an earlier one may have destroyed the view.
  stage->post([this, alive] {
    if (!alive.expired()) notices.opening.notify();
  });
  stage->post([this, alive] {
    if (alive.expired()) return;
    notices.leftApplication.notify();
    engine::openUrl(creative_.url);
  });
  stage->post([this, alive] {
    if (!alive.expired()) notices.closed.notify();
  });
}

void LocalBannerView::show() {
  hidden_ = false;
  if (AdOverlay* banner = overlay_.get()) banner->gameObject().setActive(true);
}

void LocalBannerView::hide() {
  hidden_ = true;
  if (AdOverlay* banner = overlay_.get()) banner->gameObject().setActive(false);
}

void LocalBannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  load_.cancel();
  // Expires the weak pointers held by notices already queued, so they do nothing when their turn
  // comes. The flag above makes a second call harmless, which matters because the destructor calls
  // destroy too.
  alive_.reset();
  if (AdOverlay* banner = overlay_.get()) banner->removeFromScreen();
}

}  // namespace platform::localads
