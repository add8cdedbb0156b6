// The game's script actions for driving in headless runs, kept on the game side so that the
// vehicle package knows nothing of the runner: holding and releasing the on-screen controls
// through the same path as a finger, turning the on-screen wheel, reading a car's pose and
// putting a car somewhere. Depends on the script runner, the UI system and the car controller.
#pragma once

namespace engine {
class ScriptRunner;
}

namespace vehicle {

// hold CONTROL SECONDS, press CONTROL, release CONTROL, steer DEGREES, pose PATH,
// teleport PATH X Y Z YAW. Yaw: degrees about the up axis from +z, positive towards +x.
void addDrivingScriptActions(engine::ScriptRunner& script);

}  // namespace vehicle
