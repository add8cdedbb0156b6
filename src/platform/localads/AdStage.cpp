/*
 * Keeps the ads' clock and hands out their notices. On each beginFrame the clock moves on, then
 * the full-screen ad, and then the queued notices run, followed by the timers that have come due.
 * present takes over input and ducks the sound; release gives both back when the ad ends or its
 * overlay is found gone.
 */
#include "platform/localads/AdStage.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/ui/UiSystem.hpp"

namespace platform::localads {
namespace {
constexpr float duckedVolume = 0.2f;
}

AdStage::AdStage(engine::Runtime& runtime) : runtime_(runtime) {}

AdStage::~AdStage() {
  // Captured input and ducking belong to the engine and would outlast the stage, so a stage
  // destroyed during an ad gives them back.
  if (holding_) {
    engine::Input::current().setCaptured(false);
    engine::Audio::setDucking(1.0f);
  }
}

void AdStage::post(std::function<void()> notice) { queue_.push_back(std::move(notice)); }

void AdStage::after(double seconds, std::function<void()> notice) {
  timers_.push_back({clock_ + seconds, std::move(notice)});
}

void AdStage::beginFrame() {
  const double step = runtime_.time().unscaledDeltaTime;
  clock_ += step;
  if (AdOverlay* ad = fullScreen_.get()) {
    ad->advance(step);
  } else if (holding_) {
    release();  // the overlay went some other way (the runtime removed it)
  }
  // Timers in the order they fall due; what they post waits for the next frame like the rest.
  std::stable_sort(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  // The slack covers rounding in the summed steps: ten steps of 0.1 reach 0.9999999999999999, and
  // a timer due at 1.0 still fires on that frame.
  auto due = std::partition_point(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.due <= clock_ + 1e-9; });
  std::vector<Timer> firing(std::make_move_iterator(timers_.begin()), std::make_move_iterator(due));
  timers_.erase(timers_.begin(), due);
  // Queue and due timers are moved out before any notice runs, because a notice may call post or
  // after, and growing a vector while looping over it breaks the loop. Whatever it posts lands in
  // the emptied queue for the next frame.
  auto now = std::move(queue_);
  queue_.clear();
  for (auto& notice : now) notice();
  for (auto& timer : firing) timer.notice();
}

bool AdStage::present(AdKind kind, const HouseAd& creative, double seconds, AdOverlay::Listener listener) {
  if (fullScreen_) return false;
  auto ended = std::move(listener.ended);
  // The caller's own handler was moved out first, so this wrapper calls that one and not itself,
  // with input and sound already given back.
  listener.ended = [this, ended](bool watched) {
    release();
    if (ended) ended(watched);
  };
  AdOverlay& overlay = AdOverlay::create(runtime_, kind, creative, seconds, std::move(listener));
  fullScreen_ = engine::Ref<AdOverlay>::to(&overlay);
  // Fingers already down on the game's controls let go; from now on only the ad hears them.
  if (auto* ui = engine::UiSystem::current()) ui->cancelAll();
  engine::Input::current().setCaptured(true);
  engine::Audio::setDucking(duckedVolume);
  holding_ = true;
  return true;
}

void AdStage::release() {
  fullScreen_ = nullptr;
  engine::Input::current().setCaptured(false);
  engine::Audio::setDucking(1.0f);
  holding_ = false;
}

AdOverlay& AdStage::addBanner(const HouseAd& creative, std::function<void()> tapped) {
  AdOverlay& banner = AdOverlay::create(runtime_, AdKind::Banner, creative, 0.0, {{}, std::move(tapped), {}});
  // Drops references to banners that are gone, so reloading does not grow the list; hidden banners
  // are still live and stay.
  std::erase_if(banners_, [](const engine::Ref<AdOverlay>& b) { return !b; });
  banners_.push_back(engine::Ref<AdOverlay>::to(&banner));
  return banner;
}

AdKind AdStage::onScreen() const {
  if (AdOverlay* ad = fullScreen_.get()) return ad->kind();
  for (const auto& b : banners_) {
    if (AdOverlay* banner = b.get(); banner && banner->gameObject().activeSelf()) return AdKind::Banner;
  }
  return AdKind::None;
}

}  // namespace platform::localads
