// Reads level files into world-space nodes: children placed relative to their parents, embedded
// templates' roots moved by the embedding object, as the object builder places them.
// Depends on nlohmann-json, glm, the engine's JSON reader and mesh library.
#include "LevelTree.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/data/LoadContext.hpp"
#include "engine/data/ObjectBuilder.hpp"
#include "engine/graphics/MeshLibrary.hpp"

namespace engine::levelcheck {
namespace {

using nlohmann::json;

// Keys outside this list are reported, but the object is still read. "template" itself is gone by
// the time of that check, because resolve() merges it away.
const char* const objectKeys[] = {"name", "tag", "active", "position", "rotation", "scale",
                                  "components", "children", "template"};
// Bounds two separate counts: how deep objects nest in add(), and how long a chain of templates
// embedding templates is in resolve().
constexpr int maxNesting = 64;

// Half size of the axis-aligned box around a rotated box: each rotated axis adds its absolute
// components times its half length. A half size of (1, 0.5, 2) turned 90 degrees about y gives (2,
// 0.5, 1).
glm::vec3 extents(const glm::quat& rotation, const glm::vec3& half) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  glm::vec3 e(0.0f);
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(r[axis]) * half[axis];
  return e;
}

// Walks the JSON depth first from add() and appends to the caller's level and problem list, both
// held by reference. A faulty value is reported and replaced by a fallback where possible, so one
// pass can gather many problems.
class Reader {
 public:
  Reader(std::string contentDir, MeshLibrary& meshes, std::vector<Problem>& problems, Level& level)
      : contentDir_(std::move(contentDir)), meshes_(meshes), problems_(problems), level_(level) {}

  void add(const json& raw, int parent, const std::string& fallbackName, int depth);

 private:
  void problem(const std::string& path, const std::string& message) { problems_.push_back({path, message}); }
  // Index 0 is the root, whose name is left out of its descendants' paths: under a root "Level", a
  // "Car" with a "Wheel" gives "Car" and "Car/Wheel". The root's own path is its name.
  std::string pathOf(int parent, const std::string& name) const {
    return parent <= 0 ? name : level_.nodes[static_cast<std::size_t>(parent)].path + "/" + name;
  }
  std::optional<json> resolve(const json& spec, const std::string& path, int depth);
  const json* templateRoot(const std::string& name, const std::string& path);
  glm::vec3 vec3(const json& spec, const char* key, glm::vec3 fallback, const std::string& path, const std::string& what);
  float number(const json& spec, const char* key, float fallback, const std::string& path, const std::string& what);
  bool flag(const json& spec, const char* key, bool fallback, const std::string& path, const std::string& what);
  void component(const json& spec, Node& node, const glm::mat4& world, const std::string& what);

  std::string contentDir_;
  MeshLibrary& meshes_;
  std::vector<Problem>& problems_;
  Level& level_;
  // World matrices including scale, index for index with level_.nodes; add() must push to both
  // together.
  std::vector<glm::mat4> worlds_;
  // Templates already looked up. An empty optional records a failed lookup, so the failure is
  // reported once, at the first object that needed it.
  std::map<std::string, std::optional<json>> templates_;
};

// Returns null when the template cannot be used. The pointer stays good while resolve() recurses
// and loads more templates, because inserting into a std::map does not move its entries.
const json* Reader::templateRoot(const std::string& name, const std::string& path) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    std::optional<json> root;
    if (contentDir_.empty()) {
      problem(path, "template '" + name + "' cannot be found: no content folder (give --content DIR)");
    } else {
      const std::string file = contentDir_ + "/templates/" + name + ".json";
      try {
        const json data = readJsonFile(file);
        if (data.is_object() && data.contains("objects") && data["objects"].is_array() && data["objects"].size() == 1) {
          root = data["objects"][0];
        } else {
          problem(path, file + ": expected {\"objects\": [one object]}");
        }
      } catch (const LoadError& e) {
        problem(path, std::string("template '") + name + "': " + e.what());
      }
    }
    it = templates_.emplace(name, std::move(root)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// The object as the builder makes it: the embedded template's root with this object's keys on
// top, the template's components and children ahead of its own.
std::optional<json> Reader::resolve(const json& spec, const std::string& path, int depth) {
  // A plain object is returned as a copy, which also ends the recursion at the innermost template.
  if (!spec.contains("template")) return spec;
  if (!spec["template"].is_string()) {
    problem(path, "\"template\": expected a template name");
    return std::nullopt;
  }
  // Two templates that embed each other stop here with a message instead of exhausting the stack.
  if (depth >= maxNesting) {
    problem(path, "templates embed each other without end");
    return std::nullopt;
  }
  const json* base = templateRoot(spec["template"].get<std::string>(), path);
  if (!base) return std::nullopt;
  // The base's own template is resolved first, so keys are laid on from the innermost template
  // outwards and the embedding object has the last word.
  std::optional<json> merged = base->is_object() ? resolve(*base, path, depth + 1) : std::nullopt;
  if (!merged) {
    // Other failures were already reported by the inner resolve().
    if (!base->is_object()) problem(path, "template '" + spec["template"].get<std::string>() + "': expected an object");
    return std::nullopt;
  }
  // Lists are appended and other keys replaced whole: template children [A, B] with own children
  // [C] give [A, B, C], while an own "position" takes the place of the template root's and is not
  // added to it.
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    if (it.key() == "template") continue;
    const bool list = it.key() == "components" || it.key() == "children";
    // A "components" or "children" value that is not an array replaces the template's list, and
    // add() then reports it.
    if (list && it->is_array() && merged->contains(it.key()) && (*merged)[it.key()].is_array()) {
      for (const auto& item : *it) (*merged)[it.key()].push_back(item);
    } else {
      (*merged)[it.key()] = *it;
    }
  }
  return merged;
}

glm::vec3 Reader::vec3(const json& spec, const char* key, glm::vec3 fallback, const std::string& path,
                       const std::string& what) {
  // A missing key takes the fallback silently; a malformed one is reported and takes it too. The
  // same holds for number() and flag().
  if (!spec.contains(key)) return fallback;
  const json& v = spec[key];
  const bool ok = v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
  if (!ok) {
    problem(path, what + "\"" + key + "\": expected [x, y, z], got " + v.dump());
    return fallback;
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

float Reader::number(const json& spec, const char* key, float fallback, const std::string& path, const std::string& what) {
  if (!spec.contains(key)) return fallback;
  if (!spec[key].is_number()) {
    problem(path, what + "\"" + key + "\": expected a number, got " + spec[key].dump());
    return fallback;
  }
  return spec[key].get<float>();
}

bool Reader::flag(const json& spec, const char* key, bool fallback, const std::string& path, const std::string& what) {
  if (!spec.contains(key)) return fallback;
  if (!spec[key].is_boolean()) {
    problem(path, what + "\"" + key + "\": expected true or false, got " + spec[key].dump());
    return fallback;
  }
  return spec[key].get<bool>();
}

// Notes the colliders, renderers and bodies; other component types are the runtime's to check.
void Reader::component(const json& spec, Node& node, const glm::mat4& world, const std::string& what) {
  const std::string type = spec["type"].get<std::string>();
  const std::string& path = node.path;
  // The scale is read back as the lengths of the world matrix's columns, so it includes the
  // ancestors' scales: 1.5 under a parent of 2 gives 3. Lengths are never negative, so mirroring
  // is lost.
  const glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                        glm::length(glm::vec3(world[2])));
  const bool collider = type == "BoxCollider" || type == "SphereCollider" || type == "CapsuleCollider" ||
                        type == "MeshCollider";
  if (type == "MeshRenderer") {
    node.renderer = true;
    // Checked before value() below, which throws when the key holds another type.
    if (spec.contains("mesh") && !spec["mesh"].is_string()) {
      problem(path, what + "\"mesh\": expected a mesh name");
      return;
    }
    const std::string mesh = spec.value("mesh", "cube");
    std::string error;
    if (!meshes_.data(mesh, error)) problem(path, what + "mesh \"" + mesh + "\": " + error);
  } else if (type == "Rigidbody") {
    node.rigidbody = true;
  }
  // Everything from here on builds a shape; each kind of collider is stored as a box, given by its
  // half size, centre and rotation.
  if (!collider) return;
  Shape shape;
  shape.trigger = flag(spec, "isTrigger", false, path, what);
  shape.rotation = node.rotation;
  glm::vec3 offset = vec3(spec, "center", glm::vec3(0.0f), path, what) * scale;
  if (type == "BoxCollider") {
    // Half of size times scale, so a size of 4 at scale 0.5 gives 1. The floor of 0.005 keeps a
    // flat box at least 1 cm thick.
    shape.half = glm::max(vec3(spec, "size", glm::vec3(1.0f), path, what) * scale * 0.5f, glm::vec3(0.005f));
  } else if (type == "SphereCollider") {
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // 2, 3) becomes 1.5.
    shape.half = glm::vec3(std::max(0.005f, number(spec, "radius", 0.5f, path, what) * std::max({scale.x, scale.y, scale.z})));
  } else if (type == "CapsuleCollider") {
    const float r = std::max(0.005f, number(spec, "radius", 0.5f, path, what) * std::max(scale.x, scale.z));
    // The height includes the round ends and so cannot be less than the diameter: radius 0.5 with
    // height 0.6 is raised to 1.
    const float h = std::max(2.0f * r, number(spec, "height", 2.0f, path, what) * scale.y);
    shape.half = glm::vec3(r, h * 0.5f, r);
  } else {
    const std::string mesh = spec.contains("mesh") && spec["mesh"].is_string() ? spec["mesh"].get<std::string>() : "cube";
    std::string error;
    const gfx::MeshData* data = meshes_.data(mesh, error);
    if (!data) {
      problem(path, what + "mesh \"" + mesh + "\": " + error);
      return;
    }
    // A mesh is represented by its bounding box. Its middle need not be the mesh's origin, so it
    // is added to the offset.
    const gfx::Bounds b = data->bounds();
    offset += b.centre() * scale;
    shape.half = glm::max(b.size() * scale * 0.5f, glm::vec3(0.005f));
  }
  // The offset is already scaled and still has to be turned with the node: centre (0, 1, 0) at
  // scale 2 on an unrotated node at height 3 ends at height 5.
  shape.centre = node.position + node.rotation * offset;
  node.shapes.push_back(shape);
}

// Appends one object and then its children. The node is stored before the children are read, since
// they look up its path, active state and matrix by index; a parent therefore has a lower index
// than its descendants. An object that cannot be resolved is left out with all its children.
void Reader::add(const json& raw, int parent, const std::string& fallbackName, int depth) {
  if (depth >= maxNesting) {
    problem(pathOf(parent, fallbackName), "objects nest more than " + std::to_string(maxNesting) +
                                              " deep (do templates embed each other?)");
    return;
  }
  if (!raw.is_object()) {
    problem(pathOf(parent, fallbackName), "expected an object description");
    return;
  }
  // This name only labels problems met while resolving; the final one may come from the template.
  const std::string rawName = raw.contains("name") && raw["name"].is_string() ? raw["name"].get<std::string>() : fallbackName;
  const auto resolved = resolve(raw, pathOf(parent, rawName), 0);
  if (!resolved) return;
  const json& spec = *resolved;
  Node node;
  if (spec.contains("name") && spec["name"].is_string()) {
    node.name = spec["name"].get<std::string>();
  } else {
    // A nameless object is reported but kept, so its components and children are still checked.
    node.name = fallbackName;
    problem(pathOf(parent, fallbackName), "expected \"name\" as a text");
  }
  node.path = pathOf(parent, node.name);
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    if (std::find(std::begin(objectKeys), std::end(objectKeys), it.key()) == std::end(objectKeys)) {
      problem(node.path, "unknown object key '" + it.key() + "'");
    }
  }
  if (spec.contains("tag")) {
    if (spec["tag"].is_string()) node.tag = spec["tag"].get<std::string>();
    else problem(node.path, "\"tag\": expected a text");
  }
  node.activeSelf = flag(spec, "active", true, node.path, "");
  // Points into level_.nodes and is good only until the push_back further down, which may
  // reallocate the vector.
  const Node* up = parent >= 0 ? &level_.nodes[static_cast<std::size_t>(parent)] : nullptr;
  // The parent's flag already takes in its own ancestors, so one inactive object makes everything
  // below it inactive.
  node.active = node.activeSelf && (!up || up->active);
  node.parent = parent;

  const glm::vec3 localPosition = vec3(spec, "position", glm::vec3(0.0f), node.path, "");
  const glm::quat localRotation(glm::radians(vec3(spec, "rotation", glm::vec3(0.0f), node.path, "")));
  const glm::vec3 localScale = vec3(spec, "scale", glm::vec3(1.0f), node.path, "");
  const glm::mat4 parentWorld = parent >= 0 ? worlds_[static_cast<std::size_t>(parent)] : glm::mat4(1.0f);
  // Applied to a point from right to left: scale, then rotation, then translation.
  const glm::mat4 local =
      glm::scale(glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation), localScale);
  const glm::mat4 world = parentWorld * local;
  // The parent's scale stretches the child's position too: a parent at x = 10 with scale 2 puts a
  // child at local x = 3 at 16.
  node.position = glm::vec3(parentWorld * glm::vec4(localPosition, 1.0f));
  // Chained as quaternions, apart from the matrices, so that scale does not get into the rotation.
  node.rotation = up ? up->rotation * localRotation : localRotation;

  if (spec.contains("components")) {
    if (!spec["components"].is_array()) {
      problem(node.path, "\"components\": expected an array of components");
    } else {
      for (std::size_t i = 0; i < spec["components"].size(); ++i) {
        const json& c = spec["components"][i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          // The number counts in the merged list, where the template's components come first.
          problem(node.path, "component " + std::to_string(i) + ": expected {\"type\": name, fields...}");
          continue;
        }
        component(c, node, world, c["type"].get<std::string>() + ": ");
      }
    }
  }
  const int index = static_cast<int>(level_.nodes.size());
  if (up) level_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
  level_.nodes.push_back(std::move(node));
  worlds_.push_back(world);
  if (!spec.contains("children")) return;
  // The local node has been moved from, so the path is read from the stored one.
  const std::string path = level_.nodes.back().path;
  if (!spec["children"].is_array()) {
    problem(path, "\"children\": expected an array of objects");
    return;
  }
  for (std::size_t i = 0; i < spec["children"].size(); ++i) {
    add(spec["children"][i], index, "(child " + std::to_string(i) + ")", depth + 1);
  }
}

}  // namespace

// Two decimals, so 1.234 becomes "1.23"; snprintf cuts off text that would not fit the buffer.
std::string metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

glm::vec3 Shape::aabbMin() const { return centre - extents(rotation, half); }
glm::vec3 Shape::aabbMax() const { return centre + extents(rotation, half); }

// Distance on the x-z plane from a point to the shape's outline, whatever the height; 0 inside or
// on the edge.
float Shape::groundDistance(float x, float z) const {
  const glm::mat3 r = glm::mat3_cast(rotation);
  // r[1].y is the cosine of the tilt, so up to about 2.5 degrees counts as upright, as does a box
  // standing on its head.
  if (std::abs(r[1].y) > 0.999f) {  // upright: the outline is a rectangle turned about the vertical
    const glm::vec2 d(x - centre.x, z - centre.z);
    // Each value is how far the point lies beyond a side, negative within it. With half sizes 1
    // and 2 at the origin, the point (4, 6) gives 3 and 4, hence a distance of 5.
    const float along = std::abs(glm::dot(d, glm::normalize(glm::vec2(r[0].x, r[0].z)))) - half.x;
    const float across = std::abs(glm::dot(d, glm::normalize(glm::vec2(r[2].x, r[2].z)))) - half.z;
    return glm::length(glm::max(glm::vec2(along, across), glm::vec2(0.0f)));
  }
  // A tilted shape is measured by its axis-aligned bounds, which enclose it, so the result can be
  // too small but not too large.
  const glm::vec3 lo = aabbMin(), hi = aabbMax();
  const glm::vec2 d(std::max({lo.x - x, 0.0f, x - hi.x}), std::max({lo.z - z, 0.0f, z - hi.z}));
  return glm::length(d);
}

// The point is taken into the box's own frame, so the margin extends the box along its own axes,
// not the world's. A point exactly on the limit counts as inside.
bool Shape::contains(const glm::vec3& point, const glm::vec3& margin) const {
  const glm::vec3 local = glm::inverse(rotation) * (point - centre);
  return glm::all(glm::lessThanEqual(glm::abs(local), half + margin));
}

// Looks at this node's own shapes, not its children's. A node can have both triggers and solids,
// and one without shapes has neither.
bool Node::hasTrigger() const {
  return std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return s.trigger; });
}

bool Node::hasSolid() const {
  return std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return !s.trigger; });
}

// Indices come in reading order, parents before their children, and inactive nodes are included.
std::vector<int> Level::named(const std::string& name) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<int> Level::tagged(const std::string& tag) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].tag == tag) out.push_back(static_cast<int>(i));
  }
  return out;
}

// Direct children only; deeper descendants are not searched.
std::vector<int> Level::childrenTagged(int node, const std::string& tag) const {
  std::vector<int> out;
  for (int child : nodes[static_cast<std::size_t>(node)].children) {
    if (nodes[static_cast<std::size_t>(child)].tag == tag) out.push_back(child);
  }
  return out;
}

// A returned level may still have problems: nullopt means that no node could be read, so callers
// must look at the list as well.
std::optional<Level> readLevel(const std::string& file, const std::string& contentDir, MeshLibrary& meshes,
                               std::vector<Problem>& problems) {
  json data;
  try {
    data = readJsonFile(file);
  } catch (const LoadError& e) {
    std::string what = e.what();
    if (what.rfind(file + ": ", 0) == 0) what = what.substr(file.size() + 2);  // the line names the file
    problems.push_back({"", what});
    return std::nullopt;
  }
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array() || data["objects"].size() != 1) {
    problems.push_back({"", "expected {\"objects\": [one root object]}"});
    return std::nullopt;
  }
  // Unknown keys at the top level are reported without stopping the read.
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (it.key() != "objects") problems.push_back({"", "unknown key '" + it.key() + "'"});
  }
  Level level;
  level.name = std::filesystem::path(file).filename().string();
  Reader reader(contentDir, meshes, problems, level);
  // The parent index -1 marks the root, which has no matrix or active state to inherit.
  reader.add(data["objects"][0], -1, "(root)", 0);
  // Still empty when the root is not an object or its template could not be resolved; add() has
  // reported the reason.
  if (level.nodes.empty()) return std::nullopt;
  return level;
}

}  // namespace engine::levelcheck
