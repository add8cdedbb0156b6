// Script actions that read the user interface back: the fill of an image (a gauge).
#pragma once

namespace engine {
class ScriptRunner;
void addUiCheckActions(ScriptRunner& script);
}  // namespace engine
