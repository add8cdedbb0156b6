// Triangle meshes on the CPU side: what the generators and the model builder produce.
// Depends on glm only; Mesh uploads one of these to the GPU.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine::gfx {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

// Counter-clockwise triangles face outwards. `colors` is empty or holds one entry a vertex.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;

  // Adds `part` moved by `transform`, every vertex tinted `color`; keeps normals correct under
  // non-uniform and mirroring scales.
  void append(const MeshData& part, const glm::mat4& transform, const glm::vec4& color);
};

}  // namespace engine::gfx
