// Script actions on the screen: taps and drags through the same hit testing as a finger,
// screenshots and pixel checks of the last drawn frame.
#pragma once

namespace engine {
class Graphics;
class ScriptRunner;
class UiSystem;
void addScreenActions(ScriptRunner& script, UiSystem& ui, Graphics& graphics);
}  // namespace engine
