// A mesh on the GPU: one vertex array with interleaved position, normal, uv and colour.
// Depends on MeshData and GlFunctions; needs a live GraphicsContext.
#pragma once

#include "engine/render/MeshData.hpp"

#include <string>

namespace engine::gfx {

// Vertex attribute locations that every mesh shader declares with layout(location = N).
enum VertexAttribute : unsigned { kAttribPosition = 0, kAttribNormal = 1, kAttribUv = 2, kAttribColor = 3 };

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(const MeshData& data);  // an invalid MeshData gives an empty mesh, see error()
  ~Mesh();
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Replaces the contents; false (and an empty mesh) when indices point past the vertices.
  bool upload(const MeshData& data);

  bool empty() const { return indexCount_ == 0; }
  unsigned indexCount() const { return indexCount_; }
  const Bounds& bounds() const { return bounds_; }
  const std::string& error() const { return error_; }

  void draw() const;

 private:
  void release();

  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  unsigned indexCount_ = 0;
  Bounds bounds_;
  std::string error_;
};

}  // namespace engine::gfx
