// Mesh generators for the primitives that levels, cars and props are built from.
// Depends on MeshData and glm.
#include "engine/render/Primitives.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gfx::primitives {

namespace {

// Builds triangle meshes by appending vertices and indices to a MeshData that is returned by
// value. Boxes and the plane go through addBoxFace, which lays out a grid from axisStops and moves
// its points onto the rounded surface. The cylinder and cone add their sides first, indexed from
// vertex 0, and then close their ends with addCap. Both helpers offset their indices by the
// current vertex count, so they can append to a mesh that already has content.
constexpr int kMaxSegments = 256;
constexpr int kMaxRings = 128;

// Keeps the three arrays the same length, because one index addresses all of them.
void addVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Maps -half..half to 0..1 for texture coordinates; a flat side maps to its middle.
float unit(float x, float half) { return half > 0.0f ? (x + half) / (2.0f * half) : 0.5f; }

// Grid stops along one axis of a rounded box face: flat middle, and `steps` even angle steps
// over the 45 degrees of each rounded band that this face owns (its neighbour owns the rest).
std::vector<float> axisStops(float half, float radius, int steps) {
  const float inner = half - radius;
  std::vector<float> stops;
  if (radius > 0.0f) {
    for (int i = steps; i > 0; --i) {
      // Tangent spacing makes the normals turn by equal angles once addBoxFace projects the
      // points. With half 1, radius 0.2 and 2 steps the stops are -1, -0.883, -0.8, 0.8, 0.883 and
      // 1.
      stops.push_back(-inner - radius * std::tan(glm::quarter_pi<float>() * i / steps));
    }
  }
  stops.push_back(-inner);
  // When the radius uses up the whole half side, both middle stops would be 0, so one is left out
  // to avoid a strip of zero width.
  if (inner > 0.0f) stops.push_back(inner);
  if (radius > 0.0f) {
    for (int i = 1; i <= steps; ++i) {
      stops.push_back(inner + radius * std::tan(glm::quarter_pi<float>() * i / steps));
    }
  }
  return stops;
}

// One face of a (rounded) box: a grid over the flat face, each point pulled onto the rounded
// surface around the inner box. With radius 0 this is a plain quad.
void addBoxFace(MeshData& m, const glm::vec3& n, const glm::vec3& u, const glm::vec3& v,
                const glm::vec3& half, float radius, int steps) {
  // The axes are signed unit vectors, so the dot product with their absolute value picks out the
  // half size along that axis.
  const float halfU = glm::dot(glm::abs(u), half);
  const float halfV = glm::dot(glm::abs(v), half);
  const float halfN = glm::dot(glm::abs(n), half);
  const std::vector<float> su = axisStops(halfU, radius, steps);
  const std::vector<float> sv = axisStops(halfV, radius, steps);
  const glm::vec3 inner = half - glm::vec3(radius);
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (float b : sv) {
    for (float a : su) {
      const glm::vec3 flat = n * halfN + u * a + v * b;
      // The nearest point of the inner box: straight below on the flat middle, on its edge or
      // corner in the rounded bands. The offset from it gives the normal's direction.
      const glm::vec3 core = glm::clamp(flat, -inner, inner);
      const glm::vec3 out = flat - core;
      const float len = glm::length(out);
      // With radius 0 the inner box reaches the face, the offset is zero and cannot be normalised,
      // so the face normal is used.
      const glm::vec3 normal = len > 0.0f ? out / len : n;
      addVertex(m, core + normal * radius, normal, {unit(a, halfU), unit(b, halfV)});
    }
  }
  const auto cols = static_cast<std::uint32_t>(su.size());
  for (std::uint32_t j = 0; j + 1 < sv.size(); ++j) {
    for (std::uint32_t i = 0; i + 1 < cols; ++i) {
      const std::uint32_t i00 = base + j * cols + i, i10 = i00 + 1;
      const std::uint32_t i01 = i00 + cols, i11 = i01 + 1;
      // Counter-clockwise from outside only if u x v = n, which callers must keep to when they
      // choose the axes.
      addTriangle(m, i00, i10, i11);
      addTriangle(m, i00, i11, i01);
    }
  }
}

// A fan cap at height y facing up (+1) or down (-1).
void addCap(MeshData& m, float radius, float y, float facing, int segments) {
  const glm::vec3 n(0.0f, facing, 0.0f);
  const auto centre = static_cast<std::uint32_t>(m.positions.size());
  addVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  // The last rim vertex repeats the first, so the triangle loop can use a + 1 without wrapping.
  for (int i = 0; i <= segments; ++i) {
    const float a = glm::two_pi<float>() * i / segments;
    const float c = std::cos(a), s = std::sin(a);
    addVertex(m, {c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = centre + 1 + i, b = a + 1;
    // Growing angles turn from +X towards +Z, which is clockwise seen from above, so the upward
    // cap swaps its rim vertices.
    if (facing > 0.0f) {
      addTriangle(m, centre, b, a);
    } else {
      addTriangle(m, centre, a, b);
    }
  }
}

int clampSegments(int segments) { return std::clamp(segments, 3, kMaxSegments); }

}  // namespace

MeshData box(const glm::vec3& size) { return roundedBox(size, 0.0f, 1); }

// The steps are split between the two faces that meet at an edge, rounding up: 5 segments give 3
// steps a face, so 6 round the edge. A side of size 0 leaves just the two faces across it with
// triangles.
MeshData roundedBox(const glm::vec3& size, float radius, int segments) {
  const glm::vec3 half = glm::abs(size) * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  // Each face carries half of every rounded band.
  const int steps = std::max(1, (std::clamp(segments, 1, kMaxSegments) + 1) / 2);
  MeshData m;
  const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  addBoxFace(m, X, -Z, Y, half, r, steps);
  addBoxFace(m, -X, Z, Y, half, r, steps);
  addBoxFace(m, Y, X, -Z, half, r, steps);
  addBoxFace(m, -Y, X, Z, half, r, steps);
  addBoxFace(m, Z, X, Y, half, r, steps);
  addBoxFace(m, -Z, -X, Y, half, r, steps);
  return m;
}

MeshData cylinder(float radius, float height, int segments) {
  segments = clampSegments(segments);
  radius = std::abs(radius);
  const float h = std::abs(height) * 0.5f;
  MeshData m;
  // Bottom and top vertices alternate, so column i starts at index 2 * i. The seam column is
  // stored twice, with u 0 and u 1, or the texture would run backwards across the last segment.
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / segments;
    const float a = glm::two_pi<float>() * t;
    const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
    addVertex(m, {n.x * radius, -h, n.z * radius}, n, {t, 0.0f});
    addVertex(m, {n.x * radius, h, n.z * radius}, n, {t, 1.0f});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    const std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    addTriangle(m, b0, t0, t1);
    addTriangle(m, b0, t1, b1);
  }
  addCap(m, radius, h, 1.0f, segments);
  addCap(m, radius, -h, -1.0f, segments);
  return m;
}

MeshData cone(float radius, float height, int segments) {
  segments = clampSegments(segments);
  radius = std::abs(radius);
  const float fullHeight = std::abs(height);
  const float h = fullHeight * 0.5f;
  MeshData m;
  // Side normals lean up by the slope; the apex gets one vertex a segment, at the mid angle.
  auto slopeNormal = [&](float a) {
    // At right angles to the slope: radius 3 and height 4 give (0.8, 0.6, 0) at angle 0. If both
    // are 0 there is no slope, and the normal falls back to straight up.
    const glm::vec3 n(std::cos(a) * fullHeight, radius, std::sin(a) * fullHeight);
    const float len = glm::length(n);
    return len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  };
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / segments;
    const float a = glm::two_pi<float>() * t;
    addVertex(m, {std::cos(a) * radius, -h, std::sin(a) * radius}, slopeNormal(a), {t, 0.0f});
    const float mid = glm::two_pi<float>() * (i + 0.5f) / segments;
    // The apex's u is the middle of its segment: with 4 segments the first spans 0 to 0.25 and its
    // apex gets 0.125.
    addVertex(m, {0.0f, h, 0.0f}, slopeNormal(mid), {t + 0.5f / segments, 1.0f});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    const std::uint32_t b0 = 2 * i, apex = b0 + 1, b1 = b0 + 2;
    addTriangle(m, b0, apex, b1);
  }
  addCap(m, radius, -h, -1.0f, segments);
  return m;
}

MeshData sphere(float radius, int rings, int segments) {
  segments = clampSegments(segments);
  // Two rings are the least that give a row between the poles; with one, both triangles of each
  // quad would be skipped below.
  rings = std::clamp(rings, 2, kMaxRings);
  radius = std::abs(radius);
  MeshData m;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / rings;
    const float phi = glm::pi<float>() * v;
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / segments;
      const float theta = glm::two_pi<float>() * u;
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      addVertex(m, n * radius, n, {u, 1.0f - v});
    }
  }
  const auto cols = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      // Row 0 is the +Y pole, so t is the upper row and b the one below it.
      const std::uint32_t t0 = j * cols + i, t1 = t0 + 1, b0 = t0 + cols, b1 = b0 + 1;
      // The rows at the poles collapse to a point: one triangle a quad there.
      if (j != 0) addTriangle(m, b0, t0, t1);
      if (j + 1 != static_cast<std::uint32_t>(rings)) addTriangle(m, b0, t1, b1);
    }
  }
  return m;
}

MeshData plane(float width, float depth) {
  MeshData m;
  const glm::vec3 half(std::abs(width) * 0.5f, 0.0f, std::abs(depth) * 0.5f);
  // The zero half height puts the quad at y = 0, and X x -Z = +Y makes it face up.
  addBoxFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, half, 0.0f, 1);
  return m;
}

MeshData shadowBlob(float edge) {
  MeshData m;
  const float e = std::clamp(edge, 0.0f, 0.5f);
  // An edge of 0.1 gives -0.5, -0.4, 0.4 and 0.5. At 0.5 the inner stops meet at 0 and the alpha
  // peaks in a single point; at 0 they lie on the rim and nothing fades.
  const float stops[4] = {-0.5f, -0.5f + e, 0.5f - e, 0.5f};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      addVertex(m, {stops[column], 0.0f, stops[row]}, {0, 1, 0}, {unit(stops[column], 0.5f), unit(stops[row], 0.5f)});
      // Just the four middle vertices are opaque; interpolation across the outer quads makes the
      // fade.
      const bool inside = (column == 1 || column == 2) && (row == 1 || row == 2);
      m.colors.emplace_back(1.0f, 1.0f, 1.0f, inside ? 1.0f : 0.0f);
    }
  }
  for (std::uint32_t row = 0; row < 3; ++row) {
    for (std::uint32_t column = 0; column < 3; ++column) {
      const std::uint32_t a = row * 4 + column;
      // Rows advance towards +Z, so going down a row before going across gives a face towards +Y.
      addTriangle(m, a, a + 4, a + 5);
      addTriangle(m, a, a + 5, a + 1);
    }
  }
  return m;
}

}  // namespace engine::gfx::primitives
