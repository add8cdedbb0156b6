// GPU upload and drawing of meshes.
// Depends on GlFunctions.
#include "engine/render/Mesh.hpp"

#include "engine/render/GlFunctions.hpp"

#include <glm/common.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace engine::gfx {

using namespace gl;

namespace {

// Packs a MeshData into one interleaved vertex buffer, an index buffer and a vertex array that
// records their layout, then draws them as indexed triangles. upload frees the old GL objects
// first and checks the indices before it creates new ones, so a refused mesh draws nothing and
// leaves its reason in error_. The three GL names have a single owner: a move hands them over and
// zeroes the source, so release deletes them once.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  std::uint8_t color[4];
};

// Adding a half before the cast rounds to nearest: 0.5 becomes 127.5, then 128. The clamp keeps
// the result within 0..255.
std::uint8_t toByte(float x) { return static_cast<std::uint8_t>(glm::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Mesh::Mesh(const MeshData& data) { upload(data); }

Mesh::~Mesh() { release(); }

// The members start at their defaults of zero, so the release inside the assignment has nothing to
// delete.
Mesh::Mesh(Mesh&& other) noexcept { *this = std::move(other); }

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  // Without this test a self-move would delete the buffers it is about to keep.
  if (this != &other) {
    release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ibo_ = std::exchange(other.ibo_, 0);
    indexCount_ = std::exchange(other.indexCount_, 0);
    bounds_ = other.bounds_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void Mesh::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

bool Mesh::upload(const MeshData& data) {
  release();
  error_.clear();
  const std::size_t count = data.positions.size();
  for (std::uint32_t index : data.indices) {
    // With 4 vertices the highest valid index is 3; with none, any index is refused.
    if (index >= count) {
      error_ = "mesh: index " + std::to_string(index) + " past its " + std::to_string(count) +
               " vertices";
      return false;
    }
  }
  if (data.indices.size() % 3 != 0) {
    error_ = "mesh: " + std::to_string(data.indices.size()) + " indices do not make whole triangles";
    return false;
  }
  std::vector<Vertex> vertices(count);
  for (std::size_t i = 0; i < count; ++i) {
    Vertex& v = vertices[i];
    v.position = data.positions[i];
    // Attribute arrays may be shorter than positions: the vertices past their end get an upward
    // normal, a zero uv and white.
    v.normal = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
    v.uv = i < data.uvs.size() ? data.uvs[i] : glm::vec2(0.0f);
    const glm::vec4 c = i < data.colors.size() ? data.colors[i] : glm::vec4(1.0f);
    for (int k = 0; k < 4; ++k) v.color[k] = toByte(c[k]);
  }
  bounds_ = data.bounds();
  // Vertices without indices count as success: the bounds are set, but no GL objects are made and
  // empty() stays true.
  if (data.indices.empty()) return true;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The vertex array stores the index buffer binding, so its own array must be bound at this
  // point. The vertex buffer is instead captured by each glVertexAttribPointer call below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attrib = [&](unsigned location, int size, GLenum type, bool normalise, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalise ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attrib(kAttribPosition, 3, GL_FLOAT, false, offsetof(Vertex, position));
  attrib(kAttribNormal, 3, GL_FLOAT, false, offsetof(Vertex, normal));
  attrib(kAttribUv, 2, GL_FLOAT, false, offsetof(Vertex, uv));
  // Normalised bytes reach the shader as 0..1, so 255 reads as 1.0.
  attrib(kAttribColor, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
  // Unbinding keeps a later index buffer bind from changing this mesh's array.
  glBindVertexArray(0);
  indexCount_ = static_cast<unsigned>(data.indices.size());
  return true;
}

void Mesh::draw() const {
  if (!indexCount_) return;
  glBindVertexArray(vao_);
  // The null pointer means offset zero in the index buffer held by the vertex array.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gfx
