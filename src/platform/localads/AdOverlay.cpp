/*
 * Builds an ad's object tree on a canvas above the game's and runs it until it is closed. create()
 * assembles the controls and binds their taps by name to the handlers here. advance() then moves
 * the clock and reports the end of a rewarded video, and refresh() derives from the elapsed time
 * what is drawn and which controls are active. The closing handlers go by the active state of
 * those controls, and pass through end(), which removes the objects and tells the listener.
 */
#include "platform/localads/AdOverlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Binding.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/BackAction.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "platform/localads/AdControlArt.hpp"
#include "platform/localads/AdCreativeArt.hpp"

namespace platform::localads {
namespace {

using engine::GameObject;

// Above every canvas of the game's scenes; the banner lies under a full-screen ad.
constexpr int bannerOrder = 1000;
constexpr int fullScreenOrder = 1001;
// The film of an interstitial's scene plays in this many seconds, then holds.
constexpr double interstitialFilm = 4.0;

struct Place {
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

GameObject& place(engine::Runtime& runtime, GameObject& parent, const std::string& name, const Place& at) {
  GameObject& o = runtime.createObject(name, &parent);
  auto& rt = o.addComponent<engine::RectTransform>();
  rt.anchorMin = at.anchorMin;
  rt.anchorMax = at.anchorMax;
  rt.pivot = at.pivot;
  rt.position = at.position;
  rt.size = at.size;
  return o;
}

const Place fullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// Y runs downwards, so with anchor and pivot on the top right corner {-24, 24} leaves a margin of
// 24 on both edges.
const Place topRight{{1, 0}, {1, 0}, {1, 0}, {-24, 24}, {64, 64}};

AdControlArt& dress(GameObject& o, AdControlArt::Style style, const std::string& label, glm::vec4 accent) {
  auto& art = o.addComponent<AdControlArt>();
  art.style = style;
  art.label = label;
  art.accent = accent;
  return art;
}

void bind(GameObject& button, GameObject& overlay, const char* handler) {
  auto& b = button.addComponent<engine::Button>();
  // The target is stored as text: component and handler names must match those registered in
  // describe(), so renaming a handler means changing both places.
  b.onClick.push_back({engine::Ref<GameObject>::to(&overlay), "AdOverlay", handler, std::nullopt});
}

}  // namespace

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::None: break;
  }
  return "none";
}

AdOverlay& AdOverlay::create(engine::Runtime& runtime, AdKind kind, const HouseAd& creative, double seconds,
                             Listener listener) {
  GameObject& root = runtime.createObject(kind == AdKind::Banner ? "AdBannerOverlay" : "AdFullScreenOverlay");
  // Keeps the ad on screen when the game changes scene underneath it.
  runtime.dontDestroyOnLoad(root);
  root.addComponent<engine::UiCanvas>().sortOrder = kind == AdKind::Banner ? bannerOrder : fullScreenOrder;
  auto& overlay = root.addComponent<AdOverlay>();
  overlay.kind_ = kind;
  // A negative length counts as zero, and such an ad can be closed as soon as it appears.
  overlay.seconds_ = std::max(0.0, seconds);
  overlay.listener_ = std::move(listener);

  if (kind == AdKind::Banner) {
    GameObject& strip = place(runtime, root, "AdBanner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {320, 50}});
    overlay.art_ = &strip.addComponent<AdCreativeArt>();
    overlay.art_->creative = creative;
    overlay.art_->banner = true;
    // The whole strip is the button. A banner has no clock and no close control, so it returns
    // before refresh(), and advance() ignores it as well.
    bind(strip, root, "Action");
    return overlay;
  }

  // The back key is the ad's too, as on a phone: the topmost back action is this one.
  root.addComponent<engine::BackAction>().onBack.push_back(
      {engine::Ref<GameObject>::to(&root), "AdOverlay", "Back", std::nullopt});
  // The card takes every tap: nothing of the game underneath can be reached.
  GameObject& screen = place(runtime, root, "AdScreen", fullScreen);
  screen.getComponent<engine::RectTransform>()->layer = engine::RectTransform::Layer::Shade;  // the game is out of play
  overlay.art_ = &screen.addComponent<AdCreativeArt>();
  overlay.art_->creative = creative;
  overlay.art_->video = kind == AdKind::Rewarded;
  // Centred in the store bar of AdCreativeArt, which is 150 high: 33 below the button, 84 of
  // button and 33 above it.
  GameObject& action = place(runtime, screen, "AdAction", {{1, 1}, {1, 1}, {1, 1}, {-40, -33}, {300, 84}});
  dress(action, AdControlArt::Style::Action, creative.action, creative.accent);
  bind(action, root, "Action");
  if (kind == AdKind::Interstitial) {
    GameObject& ring = place(runtime, screen, "AdCountdown", topRight);
    overlay.countdown_ = &dress(ring, AdControlArt::Style::Countdown, "", creative.accent);
  } else {
    GameObject& skip = place(runtime, screen, "AdSkip", {{1, 0}, {1, 0}, {1, 0}, {-24, 24}, {150, 56}});
    dress(skip, AdControlArt::Style::Skip, "Skip", creative.accent);
    bind(skip, root, "Skip");
  }
  GameObject& close = place(runtime, screen, "AdClose", topRight);
  dress(close, AdControlArt::Style::Close, "", creative.accent);
  bind(close, root, "Close");
  // The cross shares its corner with the countdown or Skip; refresh() swaps them when the time is
  // up.
  close.setActive(false);

  // Only a rewarded ad gets this object. For the other kinds the lookup by name gives null and
  // warningShown() is false.
  if (kind == AdKind::Rewarded) {
    GameObject& warning = place(runtime, screen, "AdSkipWarning", fullScreen);
    warning.getComponent<engine::RectTransform>()->layer = engine::RectTransform::Layer::Shade;
    dress(warning, AdControlArt::Style::Shade, "", creative.accent);
    GameObject& card = place(runtime, warning, "AdSkipCard", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 320}});
    auto& dialog = dress(card, AdControlArt::Style::Dialog, "Close video?", creative.accent);
    dialog.detail = "You will lose your reward.";
    // The two buttons hang from the card's middle line by opposite pivots, 12 to either side: a
    // gap of 24, and 544 of the card's 620 used in all.
    GameObject& keep = place(runtime, card, "AdKeepWatching", {{0.5f, 1}, {0.5f, 1}, {0, 1}, {12, -36}, {260, 84}});
    dress(keep, AdControlArt::Style::Primary, "Keep watching", creative.accent);
    bind(keep, root, "KeepWatching");
    GameObject& leave = place(runtime, card, "AdCloseVideo", {{0.5f, 1}, {0.5f, 1}, {1, 1}, {-12, -36}, {260, 84}});
    dress(leave, AdControlArt::Style::Secondary, "Close video", creative.accent);
    bind(leave, root, "CloseVideo");
    warning.setActive(false);
  }
  // Sets the first state before any time has passed, so a 5 second interstitial opens with its
  // ring reading 5.
  overlay.refresh();
  return overlay;
}

// Searches depth first from the overlay's own object and ignores the active state, as it must:
// refresh() and Skip() look up hidden controls in order to show them. Gives null for a control
// that this kind of ad does not have.
GameObject* AdOverlay::control(const std::string& name) const {
  std::function<GameObject*(GameObject&)> find = [&](GameObject& o) -> GameObject* {
    if (o.name() == name) return &o;
    for (const auto& c : o.children()) {
      if (GameObject* hit = find(*c)) return hit;
    }
    return nullptr;
  };
  return find(gameObject());
}

bool AdOverlay::closeShown() const {
  GameObject* close = control("AdClose");
  return close && close->activeSelf();
}

bool AdOverlay::warningShown() const {
  GameObject* warning = control("AdSkipWarning");
  return warning && warning->activeSelf();
}

// Negative steps count as zero and the clock stops at the ad's length: at 29.9 of 30 seconds a
// step of 0.5 gives exactly 30.
void AdOverlay::advance(double seconds) {
  if (ended_ || kind_ == AdKind::Banner) return;
  // The video stands still while the player reads the warning.
  if (!warningShown()) elapsed_ = std::min(seconds_, elapsed_ + std::max(0.0, seconds));
  if (kind_ == AdKind::Rewarded && !reachedEnd_ && elapsed_ >= seconds_) {
    // Set before the call so that the end is reported once. The report also precedes the refresh()
    // below, so when the time runs out here the listener hears of it before the close button comes
    // up.
    reachedEnd_ = true;
    if (listener_.reachedEnd) listener_.reachedEnd();
  }
  refresh();
}

void AdOverlay::refresh() {
  if (!art_) return;
  const bool done = elapsed_ >= seconds_;
  const double left = std::max(0.0, seconds_ - elapsed_);
  if (kind_ == AdKind::Interstitial) {
    art_->phase = static_cast<float>(std::min(1.0, elapsed_ / interstitialFilm));
    // A length of zero counts as fully elapsed, which avoids dividing by it.
    countdown_->fraction = seconds_ > 0.0 ? static_cast<float>(elapsed_ / seconds_) : 1.0f;
    // Rounded up, so the ring reads 1 until the time is really over: 0.2 seconds left still shows
    // 1.
    countdown_->seconds = static_cast<int>(std::ceil(left));
    countdown_->gameObject().setActive(!done);
  } else {
    art_->phase = seconds_ > 0.0 ? static_cast<float>(elapsed_ / seconds_) : 1.0f;
    art_->progress = art_->phase;
    art_->secondsLeft = static_cast<int>(std::ceil(left));
    // The end card, the loss of Skip and the arrival of the close button all follow from `done`,
    // so they change in the same call.
    art_->rewardEarned = done;
    if (GameObject* skip = control("AdSkip")) skip->setActive(!done);
  }
  if (GameObject* close = control("AdClose")) close->setActive(done);
}

// Takes the ad away without telling the listener. Deactivating hides it at once, whatever
// destroy() does later, and `ended_` turns further advance() and end() calls into no-ops.
void AdOverlay::removeFromScreen() {
  ended_ = true;
  gameObject().setActive(false);
  runtime().destroy(gameObject());
}

// `ended_` is already set when the listener runs, so closing again from inside it does nothing and
// the end is reported at most once. `listener_` is read after destroy(), which therefore has to
// leave this object alive until the call returns.
void AdOverlay::end(bool watched) {
  if (ended_) return;
  removeFromScreen();
  if (listener_.ended) listener_.ended(watched);
}

void AdOverlay::Close() {
  // The handler can be reached by name as well as by a tap, so it checks that the button is up.
  // For an interstitial, too, this counts as watched.
  if (closeShown()) end(true);
}

void AdOverlay::Skip() {
  // This only asks; CloseVideo() does the leaving. The kind is tested first because the next line
  // uses the warning object without a null check, and only a rewarded ad has one.
  if (kind_ != AdKind::Rewarded || reachedEnd_) return;
  control("AdSkipWarning")->setActive(true);
}

void AdOverlay::KeepWatching() {
  if (GameObject* warning = control("AdSkipWarning")) warning->setActive(false);
}

void AdOverlay::CloseVideo() {
  // Leaving through the warning reports the video as not watched, and without an open warning the
  // call does nothing.
  if (warningShown()) end(false);
}

// Back answers what is on the card: the warning keeps watching, a shown close closes, a
// playing video asks whether to skip; during an interstitial's countdown it does nothing.
void AdOverlay::Back() {
  if (warningShown()) {
    KeepWatching();
  } else if (closeShown()) {
    Close();
  } else {
    Skip();
  }
}

void AdOverlay::Action() {
  // The tap is only passed on: the ad stays open and its clock keeps running.
  if (listener_.action) listener_.action();
}

void AdOverlay::describe(engine::TypeRegistry& types) {
  // These are the names that bind() and the back action store, so a handler left out here could
  // not be found by its name.
  types.add<AdOverlay>("AdOverlay")
      .handler("Close", &AdOverlay::Close)
      .handler("Skip", &AdOverlay::Skip)
      .handler("KeepWatching", &AdOverlay::KeepWatching)
      .handler("CloseVideo", &AdOverlay::CloseVideo)
      .handler("Action", &AdOverlay::Action)
      .handler("Back", &AdOverlay::Back);
}

}  // namespace platform::localads
