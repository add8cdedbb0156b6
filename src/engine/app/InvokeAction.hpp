// The script action `invoke PATH Component.handler [ARG]`: runs a handler exactly as a
// binding on the scene would, for tests and as a developer console.
#pragma once

namespace engine {
class ScriptRunner;
void addInvokeAction(ScriptRunner& script);
}  // namespace engine
