/*
 * Registers script commands that set a network's fill, check which ad is up and end ads by tapping
 * their real controls. A command that ends an ad gets the stage, then its full-screen overlay,
 * taps a control by name and waits until the ad is gone and its notices are delivered. Helpers
 * report trouble as text, with an empty text for success. The commands keep references to the ads
 * and the runner, so both must outlive the registered actions.
 */
#include "platform/localads/AdScriptActions.hpp"

#include <algorithm>

#include "engine/app/ScriptRunner.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "platform/localads/LocalAds.hpp"

namespace platform::localads {
namespace {

using engine::ActionResult;

// Raised with each tap, so no two taps share a finger number.
long long nextFinger = 5000000;  // apart from the fingers of other script actions

// A finger down and up on the middle of one of the ad's controls, through hit testing.
std::string tap(AdOverlay& ad, const std::string& name) {
  // Returns an empty text when the tap went through, otherwise the reason it did not.
  engine::UiSystem* ui = engine::UiSystem::current();
  engine::GameObject* control = ad.control(name);
  if (!ui) return "there is no UI in this run";
  // Looks at the parents too: AdCloseVideo may be active itself while the warning around it is
  // hidden.
  if (!control || !control->activeInHierarchy()) return "the ad shows no " + name;
  // The control may have been shown only a moment ago, as in ad-skip's second tap, so the layout
  // is brought up to date before its rectangle is read.
  ui->layout();
  const auto& r = control->requireComponent<engine::RectTransform>().rect();
  const glm::vec2 middle{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // A control that is covered at its middle, or is not hit there, is refused instead of being
  // pressed behind whatever lies on top.
  if (ui->hitTest(middle) != control) return name + " does not take a finger at its middle";
  const long long finger = nextFinger++;
  ui->pointerDown(finger, middle);
  ui->pointerUp(finger, middle);
  return "";
}

// After the ad's own control was used: run until it is gone and its notices are delivered.
ActionResult untilDelivered(AdStage& stage) {
  // Both conditions are needed: the ad can be off the screen while its notices are still on their
  // way.
  return ActionResult::waitUntil([&stage] { return !stage.fullScreen() && stage.delivered(); }, 10,
                                 "the ad's notices were not delivered");
}

// Splits "NETWORK STATE [TEXT] [PLACEMENT]" and returns false for a wrong form. The placement
// stays empty when none is named.
bool parseFill(Network network, const std::vector<std::string>& args, std::string& placement, Fill& fill) {
  // Also keeps begin() + 2 below within the list.
  if (args.size() < 2) return false;
  std::vector<std::string> rest(args.begin() + 2, args.end());
  const auto& known = AdSettings::placements(network);
  const bool namesPlacement = !rest.empty() && std::find(known.begin(), known.end(), rest.back()) != known.end();
  // The last word is a placement if the network knows it, except when it is the whole failure
  // text. For the first network, "fail no connection banner" gives the text "no connection" for
  // banner, while "fail banner" gives the text "banner" for the whole network.
  if (namesPlacement && (args[1] != "fail" || rest.size() > 1)) {
    placement = rest.back();
    rest.pop_back();
  }
  if (args[1] == "fill" || args[1] == "nofill") {
    fill = {args[1] == "fill" ? Fill::State::Fill : Fill::State::NoFill, ""};
    // A word left over here is not a known placement, so a misspelt one is refused.
    return rest.empty();
  }
  if (args[1] != "fail" || rest.empty()) return false;
  std::string message;
  for (const auto& word : rest) message += (message.empty() ? "" : " ") + word;
  fill = {Fill::State::Fail, message};
  return true;
}

}  // namespace

void addAdScriptActions(engine::ScriptRunner& script, LocalAds& ads) {
  script.addAction("ads", [&ads](const std::string&, const std::vector<std::string>& args) {
    const char* usage = "expected: ads first|second fill|nofill|fail TEXT [PLACEMENT]";
    if (args.empty() || (args[0] != "first" && args[0] != "second")) return ActionResult::fail(usage);
    const Network network = args[0] == "first" ? Network::First : Network::Second;
    std::string placement;
    Fill fill;
    if (!parseFill(network, args, placement, fill)) return ActionResult::fail(usage);
    // An empty placement sets the whole network and drops its earlier settings for single
    // placements.
    ads.settings().setFill(network, placement, fill);
    return ActionResult::done();
  });
  script.addAction("expect-ad", [&ads](const std::string&, const std::vector<std::string>& args) {
    if (args.size() != 1) return ActionResult::fail("expected: expect-ad none|banner|interstitial|rewarded");
    // Without a stage there can be no ad, which counts as "none".
    const AdKind shown = ads.stage() ? ads.stage()->onScreen() : AdKind::None;
    if (args[0] == adKindName(shown)) return ActionResult::done();
    return ActionResult::fail(std::string("on the screen: ") + adKindName(shown));
  });
  script.addAction("ad-close", [&ads, &script](const std::string&, const std::vector<std::string>&) {
    AdStage* stage = ads.stage();
    AdOverlay* ad = stage ? stage->fullScreen() : nullptr;
    if (!ad) return ActionResult::fail("no full-screen ad is on the screen");
    // Refused at once, since the wait below is measured by the interstitial's countdown.
    if (ad->kind() == AdKind::Rewarded && !ad->closeShown()) {
      return ActionResult::fail("a rewarded video closes at its end: use ad-skip or ad-finish");
    }
    // As a player would: wait for the countdown to give way to the close, then tap it.
    auto tapped = std::make_shared<bool>(false);
    // The condition runs again after this function has returned, so what it remembers between
    // calls lives in shared pointers.
    auto why = std::make_shared<std::string>();
    return ActionResult::waitUntil(
        [stage, tapped, why] {
          AdOverlay* shown = stage->fullScreen();
          if (!*tapped) {
            if (!shown || !shown->closeShown()) return false;
            *why = tap(*shown, "AdClose");
            *tapped = true;
            return !why->empty();
          }
          return !shown && stage->delivered();
        },
        script.framesFor(ads.settings().interstitialSeconds() + 1.0), "the ad could not be closed");
  });
  script.addAction("ad-skip", [&ads](const std::string&, const std::vector<std::string>&) {
    AdStage* stage = ads.stage();
    AdOverlay* ad = stage ? stage->fullScreen() : nullptr;
    if (!ad || ad->kind() != AdKind::Rewarded) return ActionResult::fail("no rewarded video is on the screen");
    // Two taps as a player makes them: Skip opens the warning, and only then can its close button
    // be hit. Once the video has ended Skip is hidden and the first tap gives the reason.
    std::string why = tap(*ad, "AdSkip");
    if (why.empty()) why = tap(*ad, "AdCloseVideo");
    if (!why.empty()) return ActionResult::fail(why);
    return untilDelivered(*stage);
  });
  script.addAction("ad-finish", [&ads](const std::string&, const std::vector<std::string>&) {
    AdStage* stage = ads.stage();
    AdOverlay* ad = stage ? stage->fullScreen() : nullptr;
    if (!ad) return ActionResult::fail("no full-screen ad is on the screen");
    // Moving the clock to the end also refreshes the controls, so the close cross can be tapped in
    // the same step. This serves both kinds of full-screen ad.
    ad->runToEnd();
    const std::string why = tap(*ad, "AdClose");
    if (!why.empty()) return ActionResult::fail(why);
    return untilDelivered(*stage);
  });
}

}  // namespace platform::localads
