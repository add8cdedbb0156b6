// What the car cameras share: finding the car a rig belongs to, headings about the up axis, and
// turning a rig to look at a point. Scene convention: an object looks along its +z.
// Depends on the engine's scene objects and glm.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace vehicle::rig {

// The nearest ancestor of `rig` that carries a car controller (the rig sits on the car until the
// game detaches it), or an empty handle.
engine::Ref<engine::GameObject> carAbove(engine::GameObject& rig);
// Degrees about +y from +z to the object's forward, flattened; positive turns towards +x.
float heading(const engine::GameObject& object);
glm::vec3 headingDirection(float degrees);
// `from` minus `to`, folded into -180..180.
float angleBetween(float from, float to);
// A rotation that looks from `eye` at `point`, then tilts down by `pitchDown` degrees.
glm::quat lookAt(const glm::vec3& eye, const glm::vec3& point, float pitchDown = 0.0f);

}  // namespace vehicle::rig
