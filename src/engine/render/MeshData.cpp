// Bounds and merging of CPU meshes.
// Depends on glm.
#include "engine/render/MeshData.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::gfx {

// Finds the axis-aligned box of a mesh and merges one mesh into another on the CPU. append adds
// the part's transformed vertices after the existing ones, with a normal, uv and colour for each,
// then copies its triangles with shifted indices.
Bounds MeshData::bounds() const {
  if (positions.empty()) return {};
  Bounds b{positions.front(), positions.front()};
  for (const glm::vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

void MeshData::append(const MeshData& part, const glm::mat4& transform, const glm::vec4& color) {
  // Must be taken before vertices are added: with 24 already here, the part's index 0 becomes 24.
  const auto base = static_cast<std::uint32_t>(positions.size());
  // Existing vertices without a colour become white, so the colours added below line up with their
  // positions.
  colors.resize(positions.size(), glm::vec4(1.0f));
  // The inverse transpose keeps normals perpendicular to stretched surfaces: scale (2, 1, 1) turns
  // (1, 1, 0) into (0.5, 1, 0) before normalising.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.0f)));
    const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0.0f);
    const float len = glm::length(n);
    normals.push_back(len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f));
    uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
    colors.push_back(i < part.colors.size() ? part.colors[i] * color : color);
  }
  // A mirroring scale turns the triangles inside out unless their order is flipped too.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    indices.push_back(base + part.indices[t]);
    indices.push_back(base + part.indices[t + (mirrored ? 2 : 1)]);
    indices.push_back(base + part.indices[t + (mirrored ? 1 : 2)]);
  }
}

}  // namespace engine::gfx
