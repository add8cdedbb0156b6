// Generated primitive meshes, centred on the origin, Y up, outward counter-clockwise faces.
// Depends on MeshData. Out-of-range counts are clamped (segments 3..256, rings 2..128).
#pragma once

#include "engine/render/MeshData.hpp"

namespace engine::gfx::primitives {

MeshData box(const glm::vec3& size);
// `segments` steps round each rounded edge; radius is clamped to half the smallest side.
MeshData roundedBox(const glm::vec3& size, float radius, int segments);
MeshData cylinder(float radius, float height, int segments);  // axis along Y
MeshData cone(float radius, float height, int segments);      // apex at +Y
MeshData sphere(float radius, int rings, int segments);
MeshData plane(float width, float depth);                     // in XZ, facing +Y
// A soft shadow to lay under a moving object instead of drawing it into the shadow map each
// frame: 1 x 1 in XZ facing +Y, its vertex alpha 1 inside and 0 at the rim, fading over `edge`
// (0..0.5) at each side.
MeshData shadowBlob(float edge);

}  // namespace engine::gfx::primitives
