// The bay a player parks in now: the first active child of the level's "TotalParkings" (the others
// wait their turn, inactive); and what a bay asks. Read by whatever steers towards it, the arrow
// and the autopilot, and by the parking gauge.
#pragma once

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace levels {

engine::GameObject* shownBay(const engine::Runtime& runtime);

// A bay marked for reversing into (its child "ReverseMark"): it counts only with the car's nose
// pointing out of it, towards the side it is entered from.
bool backInOnly(const engine::GameObject& bay);

}  // namespace levels
