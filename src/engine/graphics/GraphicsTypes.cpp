/*
 * Registers the mesh renderer, camera and light with the type registry in one call.
 */
#include "engine/graphics/GraphicsTypes.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/graphics/MeshRenderer.hpp"

namespace engine {

void registerGraphicsTypes(TypeRegistry& types) {
  MeshRenderer::describe(types);
  Camera::describe(types);
  Light::describe(types);
}

}  // namespace engine
