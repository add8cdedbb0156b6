// Script actions for the local ad networks: set a network's fill, end the full-screen ad as a
// player would (skip, close, watch to the end) and check which ad is on the screen.
#pragma once

namespace engine {
class ScriptRunner;
}

namespace platform::localads {
class LocalAds;
void addAdScriptActions(engine::ScriptRunner& script, LocalAds& ads);
}  // namespace platform::localads
