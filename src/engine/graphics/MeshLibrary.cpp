/*
 * Builds mesh shapes by name on the CPU and uploads them on demand, keeping both results for later
 * calls. mesh() gets its shape through data(), which picks a built-in primitive or a model file
 * and remembers refusals as well as successes. After an upload the shape stays in data_ with its
 * normals, uvs and colours emptied.
 */
#include "engine/graphics/MeshLibrary.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/ContentName.hpp"
#include "engine/render/ModelBuilder.hpp"
#include "engine/render/Primitives.hpp"

namespace engine {
namespace {

std::optional<gfx::MeshData> primitive(const std::string& name) {
  namespace p = gfx::primitives;
  if (name == "cube") return p::box(glm::vec3(1.0f));
  if (name == "roundedCube") return p::roundedBox(glm::vec3(1.0f), 0.12f, 3);
  if (name == "shadowBlob") return p::shadowBlob(0.3f);
  if (name == "sphere") return p::sphere(0.5f, 12, 18);
  if (name == "cylinder") return p::cylinder(0.5f, 1.0f, 18);
  if (name == "cone") return p::cone(0.5f, 1.0f, 18);
  if (name == "plane") return p::plane(1.0f, 1.0f);
  return std::nullopt;
}

}  // namespace

const gfx::MeshData* MeshLibrary::data(const std::string& name, std::string& error) {
  // A stored nullopt is a known refusal: its reason is replayed from errors_ without building or
  // logging again.
  if (auto it = data_.find(name); it != data_.end()) {
    if (!it->second) error = errors_[name];
    return it->second ? &*it->second : nullptr;
  }
  std::optional<gfx::MeshData> built;
  std::string why;
  if (name.rfind("model:", 0) == 0 && !isContentName(name.substr(6))) {
    why = "'" + name.substr(6) + "' is not a model name (a path inside models/)";
  } else if (name.rfind("model:", 0) == 0) {
    // The prefix is six characters long, so "model:tree" reads models/tree.json under contentDir_.
    const std::string path = contentDir_ + "/models/" + name.substr(6) + ".json";
    built = gfx::loadModel(path, why);
    if (!built) why = path + ": " + why;
  } else {
    built = primitive(name);
    if (!built) why = "no mesh named '" + name + "' (a primitive or model:<name>)";
  }
  errors_[name] = why;
  auto& slot = data_[name] = std::move(built);
  if (!slot) {
    error = why;
    log::error("mesh '" + name + "' is not drawn: " + why);  // once: the refusal is kept
  }
  return slot ? &*slot : nullptr;
}

const gfx::Mesh* MeshLibrary::mesh(const std::string& name, std::string& error) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
  const gfx::MeshData* cpu = data(name, error);
  if (!cpu) return nullptr;
  auto uploaded = std::make_unique<gfx::Mesh>(*cpu);
  // A failed upload is not stored in meshes_, so the next call tries again from the full CPU data.
  if (uploaded->empty()) {
    error = name + ": " + uploaded->error();
    return nullptr;
  }
  // The drawing holds the rest now; colliders and level checks read the shape alone.
  gfx::MeshData& kept = *data_[name];
  // Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
  // Pointers handed out by data() stay valid but now see empty arrays.
  std::vector<glm::vec3>().swap(kept.normals);
  std::vector<glm::vec2>().swap(kept.uvs);
  std::vector<glm::vec4>().swap(kept.colors);
  return (meshes_[name] = std::move(uploaded)).get();
}

}  // namespace engine
