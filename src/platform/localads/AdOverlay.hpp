// One ad of the local networks on the screen, on an object of its own above every canvas of
// the game that survives scene changes: the full-screen card of an interstitial (countdown,
// then the close cross) or of a rewarded video (progress, Skip with its warning, the end card
// and its close), or the 320×50 banner. Its controls are real buttons, so taps, the keyboard's
// focus and scripts reach them as they reach any control. It tells its listener what the
// player did; it keeps its own clock, which the stage moves on unscaled time.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "platform/localads/AdSettings.hpp"

namespace engine {
class GameObject;
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace platform::localads {

class AdControlArt;
class AdCreativeArt;

enum class AdKind { None, Banner, Interstitial, Rewarded };
const char* adKindName(AdKind kind);  // "none", "banner", "interstitial", "rewarded"

class AdOverlay : public engine::Component {
 public:
  struct Listener {
    std::function<void()> reachedEnd;         // a rewarded video ran to its end
    std::function<void()> action;             // the player took the ad's action (or tapped the banner)
    std::function<void(bool watched)> ended;  // gone from the screen; watched: not skipped
  };

  static AdOverlay& create(engine::Runtime& runtime, AdKind kind, const HouseAd& creative, double seconds,
                           Listener listener);

  AdKind kind() const { return kind_; }
  void advance(double seconds);
  // A script's watching to the end: the clock jumps to the last moment.
  void runToEnd() { advance(seconds_ - elapsed_); }
  bool closeShown() const;
  bool warningShown() const;
  // A control by its object name ("AdClose", "AdSkip", "AdCloseVideo", "AdAction", ...).
  engine::GameObject* control(const std::string& name) const;
  void removeFromScreen();

  void Close();
  void Skip();
  void KeepWatching();
  void CloseVideo();
  void Back();
  void Action();

  static void describe(engine::TypeRegistry& types);

 private:
  void end(bool watched);
  void refresh();
  AdKind kind_ = AdKind::None;
  double seconds_ = 0.0, elapsed_ = 0.0;
  bool reachedEnd_ = false, ended_ = false;
  Listener listener_;
  AdCreativeArt* art_ = nullptr;
  AdControlArt* countdown_ = nullptr;
};

}  // namespace platform::localads
