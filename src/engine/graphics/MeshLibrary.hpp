// Meshes by name: unit primitives ("cube", "sphere", "cylinder", "cone", "plane",
// "roundedCube") and low-poly models "model:<name>" from "<content>/models/<name>.json".
// CPU data is built on first use; GPU meshes only where there is a context.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Mesh.hpp"
#include "engine/render/MeshData.hpp"

namespace engine {

class MeshLibrary {
 public:
  explicit MeshLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  // nullptr with `error` set when the name is unknown or the model file is bad. Once the mesh
  // is uploaded, only its positions and indices are kept (what physics and checks read).
  const gfx::MeshData* data(const std::string& name, std::string& error);
  // The uploaded mesh; only call with a current GL context.
  const gfx::Mesh* mesh(const std::string& name, std::string& error);

 private:
  std::string contentDir_;
  std::map<std::string, std::optional<gfx::MeshData>> data_;
  std::map<std::string, std::string> errors_;
  std::map<std::string, std::unique_ptr<gfx::Mesh>> meshes_;
};

}  // namespace engine
