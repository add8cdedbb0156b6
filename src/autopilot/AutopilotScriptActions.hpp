// Script actions for the autopilot: switching it on the player's car and waiting for the level's
// outcome with a report line. Depends on the script runner and the autopilot.
#pragma once

namespace engine {
class ScriptRunner;
}

namespace autopilot {

// autopilot on|off; autopilot wait SECONDS: runs until the level is complete, failed or the
// autopilot stops, then prints "autopilot: result completed=yes|no time=... crashes=...
// lives_lost=... coins=... bays=... reverse_moves=..." and the reason when it stopped.
void addAutopilotScriptActions(engine::ScriptRunner& script);

}  // namespace autopilot
