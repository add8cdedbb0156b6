/*
 * Turns Camera and Light components into the parameter structs the renderer takes, and publishes
 * their fields to the type registry by name. Both params() read the object's current pose and
 * fields at each call and keep nothing, so Graphics::drawCameras asks for them again whenever it
 * draws.
 */
#include "engine/graphics/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

gfx::CameraParams Camera::params(float aspect) const {
  gfx::CameraParams p;
  const GameObject& o = gameObject();
  const glm::vec3 eye = o.position();
  // lookAt wants a point to look at, not a direction, so the target is the eye moved along
  // forward.
  p.view = glm::lookAt(eye, eye + o.forward(), o.up());
  // The field holds degrees and glm takes radians: 60 becomes about 1.047.
  p.projection = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
  p.position = eye;
  p.path = renderingPath;
  p.zenithColor = zenithColor;
  p.horizonColor = horizonColor;
  // Fog has no colour field of its own; changing the horizon colour changes both.
  p.fogColor = horizonColor;
  p.fogStart = fogStart;
  p.fogEnd = fogEnd;
  return p;
}

void Camera::describe(TypeRegistry& types) {
  types.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("zenithColor", &Camera::zenithColor)
      .field("horizonColor", &Camera::horizonColor)
      .field("fogStart", &Camera::fogStart)
      .field("fogEnd", &Camera::fogEnd)
      .choice("renderingPath", &Camera::renderingPath,
              {{"PerPixel", gfx::RenderPath::PerPixel}, {"VertexLit", gfx::RenderPath::VertexLit}});
}

gfx::LightParams Light::params() const {
  gfx::LightParams p;
  p.direction = gameObject().forward();
  p.color = glm::vec3(color);
  p.intensity = intensity;
  p.shadowStrength = shadowStrength;
  p.ambient = glm::vec3(ambient);
  return p;
}

void Light::describe(TypeRegistry& types) {
  types.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadowStrength", &Light::shadowStrength)
      .field("ambient", &Light::ambient);
}

}  // namespace engine
