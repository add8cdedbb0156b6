// The bay a player parks in now: the first active child of the level's "TotalParkings" (the
// others wait their turn, inactive). Read by whatever steers towards it, the arrow and the autopilot.
#pragma once

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace levels {

engine::GameObject* shownBay(const engine::Runtime& runtime);

}  // namespace levels
