#include "driving/LevelSky.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/graphics/Camera.hpp"

// A level copied into a scene without a sun (the planner's copies, the checker) has nothing to light.
void LevelSky::start() {
  engine::GameObject* sun = runtime().find("Sun");
  engine::Light* light = sun ? sun->getComponent<engine::Light>() : nullptr;
  if (!light) return;
  light->color = sunColor;
  light->intensity = sunIntensity;
  light->ambient = ambient;
}

// The car, and with it the camera, may arrive after the level.
void LevelSky::lateUpdate() {
  engine::GameObject* holder = runtime().findWithTag("PlayerCam");
  engine::Camera* camera = holder ? holder->getComponent<engine::Camera>() : nullptr;
  if (!camera) return;
  camera->zenithColor = zenithColor;
  camera->horizonColor = horizonColor;
  setEnabled(false);  // nothing more to do each frame
}

void LevelSky::describe(engine::TypeRegistry& types) {
  types.add<LevelSky>("LevelSky")
      .field("zenithColor", &LevelSky::zenithColor)
      .field("horizonColor", &LevelSky::horizonColor)
      .field("sunColor", &LevelSky::sunColor)
      .field("sunIntensity", &LevelSky::sunIntensity)
      .field("ambient", &LevelSky::ambient);
}
