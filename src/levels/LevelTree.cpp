// Reads level templates through the game's template library and object builder and turns the built
// objects into world-space nodes. Depends on the engine's data loader and dynamics colliders, glm.
#include "levels/LevelTree.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/data/ObjectBuilder.hpp"
#include "engine/data/Template.hpp"
#include "engine/dynamics/Collider.hpp"
#include "engine/dynamics/Rigidbody.hpp"
#include "engine/dynamics/WorldScale.hpp"
#include "engine/graphics/MeshLibrary.hpp"
#include "engine/graphics/MeshRenderer.hpp"

namespace levels {

using namespace engine;

namespace {

// Half sizes of the world-aligned box around a turned box. Each column of the matrix is one of the
// box's axes in the world, and its absolute parts add up: half sizes (1, 1, 2) turned 90 degrees
// about y give (2, 1, 1).
glm::vec3 extents(const glm::quat& rotation, const glm::vec3& half) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  glm::vec3 e(0.0f);
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(r[axis]) * half[axis];
  return e;
}

// The half sizes of a collider's shape as the physics world gets it; mesh colliders by their
// mesh's bounds (their triangles need the drawing's mesh library, which a checker has on its own).
bool shapeOf(const Collider& collider, const glm::vec3& scale, MeshLibrary& meshes, Shape& shape, glm::vec3& offset,
             std::string& error) {
  // The offset is scaled but not yet turned; Walker::add turns it by the object's rotation.
  offset = collider.center * scale;
  if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
    const gfx::MeshData* data = meshes.data(mesh->mesh, error);
    if (!data) return false;
    const gfx::Bounds b = data->bounds();
    offset += b.centre() * scale;
    // The floor keeps a flat mesh, such as a ground plane, at least 1 cm thick, so its box never
    // has a zero side.
    shape.half = glm::max(b.size() * scale * 0.5f, glm::vec3(0.005f));
    return true;
  }
  // Spheres and capsules become boxes here, so later measurements treat their corners as filled.
  const physics::ShapeDesc desc = collider.shape(scale);
  switch (desc.kind) {
    case physics::ShapeKind::Sphere: shape.half = glm::vec3(desc.radius); break;
    case physics::ShapeKind::Capsule: shape.half = glm::vec3(desc.radius, desc.height * 0.5f, desc.radius); break;
    default: shape.half = desc.halfExtents; break;
  }
  return true;
}

bool holdable(float v) { return std::abs(v) <= maxLevelNumber; }  // false for NaN too

template <int N>
bool holdable(const glm::vec<N, float>& v) {
  for (int i = 0; i < N; ++i) {
    if (!holdable(v[i])) return false;
  }
  return true;
}

// Writes "1.5, 0, -2"; %g keeps huge values short and prints NaN as text, so a refused number can
// still be shown.
template <int N>
std::string shown(const glm::vec<N, float>& v) {
  std::string out;
  for (int i = 0; i < N; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(v[i]));
    out += (i ? ", " : "") + std::string(number);
  }
  return out;
}

// Flattens the built objects into level_.nodes, depth first: the root gets index 0 and a parent
// comes before its children. Nodes refer to each other by index because the vector may move its
// contents as it grows.
class Walker {
 public:
  Walker(MeshLibrary& meshes, std::vector<Problem>& problems, Level& level)
      : meshes_(meshes), problems_(problems), level_(level) {}

  // `parent` is -1 for the root, otherwise the index of a node already added, whose path and
  // active state are used here.
  void add(const GameObject& object, int parent) {
    Node node;
    node.name = object.name();
    node.tag = object.tag();
    // The root's name is left out of the paths below it: its child is "TotalParkings", not
    // "Level05/TotalParkings".
    node.path = parent <= 0 ? object.name() : level_.nodes[static_cast<std::size_t>(parent)].path + "/" + object.name();
    node.activeSelf = object.activeSelf();
    node.active = node.activeSelf && (parent < 0 || level_.nodes[static_cast<std::size_t>(parent)].active);
    node.parent = parent;
    node.position = object.position();
    node.rotation = object.rotation();
    const glm::vec3 scale = worldScale(object);
    const glm::vec4 rotation(object.localRotation.x, object.localRotation.y, object.localRotation.z, object.localRotation.w);
    // Local and world values are both checked, as modest scales multiplied down the tree can still
    // grow too large. A refused number does not stop the walk; it sets numbersRefused, which makes
    // checkLevel leave out the reachability grid.
    refuseUnholdable(node.path, "position", object.localPosition);
    refuseUnholdable(node.path, "rotation (as a quaternion)", rotation);
    refuseUnholdable(node.path, "scale", object.localScale);
    refuseUnholdable(node.path, "position in the world", node.position);
    refuseUnholdable(node.path, "scale in the world", scale);
    for (const auto& c : object.components()) {
      if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
        // Set even when the mesh cannot be read, so a broken mesh is not reported a second time as
        // an obstacle without a renderer.
        node.renderer = true;
        std::string error;
        if (!meshes_.data(r->mesh, error)) problems_.push_back({node.path, "MeshRenderer: mesh \"" + r->mesh + "\": " + error});
      } else if (dynamic_cast<const Rigidbody*>(c.get())) {
        node.rigidbody = true;
      } else if (const auto* collider = dynamic_cast<const Collider*>(c.get())) {
        Shape shape;
        shape.trigger = collider->isTrigger;
        shape.rotation = node.rotation;
        glm::vec3 offset;
        std::string error;
        // A collider whose mesh cannot be read adds no shape, so later checks see the object
        // without it.
        if (!shapeOf(*collider, scale, meshes_, shape, offset, error)) {
          problems_.push_back({node.path, "MeshCollider: " + error});
          continue;
        }
        shape.centre = node.position + node.rotation * offset;
        refuseUnholdable(node.path, collider->type().name + " size", shape.half * 2.0f);
        refuseUnholdable(node.path, collider->type().name + " centre", shape.centre);
        node.shapes.push_back(shape);
      }
    }
    // The index is fixed before the node is moved into the vector, and the children get that index
    // because `node` is empty of use after the move.
    const int index = static_cast<int>(level_.nodes.size());
    if (parent >= 0) level_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    level_.nodes.push_back(std::move(node));
    for (const auto& child : object.children()) add(*child, index);
  }

 private:
  template <int N>
  void refuseUnholdable(const std::string& path, const std::string& what, const glm::vec<N, float>& value) {
    if (holdable(value)) return;
    level_.numbersRefused = true;
    problems_.push_back({path, what + " " + shown(value) + " is not a number a level may hold (at most " +
                                   shown(glm::vec<1, float>(maxLevelNumber)) + " either way)"});
  }

  MeshLibrary& meshes_;
  std::vector<Problem>& problems_;
  Level& level_;
};

}  // namespace

// Two decimals, so 0.796 reads "0.80"; checks that compare against a printed limit allow for this
// rounding.
std::string metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

glm::vec3 Shape::aabbMin() const { return centre - extents(rotation, half); }
glm::vec3 Shape::aabbMax() const { return centre + extents(rotation, half); }

// Distance on the ground from the point to the outline, 0 inside it or on its edge.
float Shape::groundDistance(float x, float z) const {
  const glm::mat3 r = glm::mat3_cast(rotation);
  if (std::abs(r[1].y) > 0.999f) {  // upright: the outline is a rectangle turned about the vertical
    const glm::vec2 d(x - centre.x, z - centre.z);
    // How far the point lies beyond each pair of sides, negative between them. With half sizes 1
    // and 2, a point 4 along and 6 across lies 3 and 4 beyond, so its distance is 5. Negative
    // values are raised to 0, so beside a face only the other axis counts.
    const float along = std::abs(glm::dot(d, glm::normalize(glm::vec2(r[0].x, r[0].z)))) - half.x;
    const float across = std::abs(glm::dot(d, glm::normalize(glm::vec2(r[2].x, r[2].z)))) - half.z;
    return glm::length(glm::max(glm::vec2(along, across), glm::vec2(0.0f)));
  }
  // A tilted shape is measured by its world-aligned box, which can be larger than the shape, so
  // the distance may come out too short but not too long.
  const glm::vec3 lo = aabbMin(), hi = aabbMax();
  const glm::vec2 d(std::max({lo.x - x, 0.0f, x - hi.x}), std::max({lo.z - z, 0.0f, z - hi.z}));
  return glm::length(d);
}

// The margin applies in the shape's own axes: positive parts widen the box, negative ones narrow
// it. A point exactly on the boundary is inside.
bool Shape::contains(const glm::vec3& point, const glm::vec3& margin) const {
  const glm::vec3 local = glm::inverse(rotation) * (point - centre);
  return glm::all(glm::lessThanEqual(glm::abs(local), half + margin));
}

// The corners go round the outline in order, so neighbours share an edge and the first two edges
// are at right angles. groundOverlap relies on this.
std::array<glm::vec2, 4> Shape::groundCorners() const {
  const glm::mat3 r = glm::mat3_cast(rotation);
  if (std::abs(r[1].y) > 0.999f) {
    const glm::vec2 c(centre.x, centre.z);
    const glm::vec2 ax = glm::normalize(glm::vec2(r[0].x, r[0].z)) * half.x;
    const glm::vec2 az = glm::normalize(glm::vec2(r[2].x, r[2].z)) * half.z;
    return {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
  }
  const glm::vec3 lo = aabbMin(), hi = aabbMax();
  return {glm::vec2(lo.x, lo.z), glm::vec2(hi.x, lo.z), glm::vec2(hi.x, hi.z), glm::vec2(lo.x, hi.z)};
}

// The smallest overlap along the edge normals: positive is how deep the outlines stand in each
// other, 0 is touching, negative is apart. Two 2 m squares with centres 1.5 m apart along x
// overlap by 0.5 m there and 2 m along z, giving 0.5.
float groundOverlap(const Shape& a, const Shape& b) {
  const auto ca = a.groundCorners(), cb = b.groundCorners();
  float least = 1e9f;
  // Two rectangles part along one of their edges' normals, if at all.
  for (const auto* corners : {&ca, &cb}) {
    // Two edges are enough, as the opposite sides of a rectangle are parallel.
    for (int edge = 0; edge < 2; ++edge) {
      const glm::vec2 e = (*corners)[edge + 1] - (*corners)[edge];
      // An edge without length has no direction, and normalizing it would give NaN.
      if (glm::dot(e, e) < 1e-12f) continue;
      const glm::vec2 axis = glm::normalize(glm::vec2(-e.y, e.x));
      float loA = 1e9f, hiA = -1e9f, loB = 1e9f, hiB = -1e9f;
      for (const glm::vec2& p : ca) loA = std::min(loA, glm::dot(p, axis)), hiA = std::max(hiA, glm::dot(p, axis));
      for (const glm::vec2& p : cb) loB = std::min(loB, glm::dot(p, axis)), hiB = std::max(hiB, glm::dot(p, axis));
      least = std::min(least, std::min(hiA, hiB) - std::max(loA, loB));
    }
  }
  return least;
}

float groundGap(const Shape& a, const Shape& b) {
  // When apart, the overlap is not the true distance. Two 2 m squares centred at (0, 0) and (5, 6)
  // give -4, the wider of the gaps 3 and 4, while their nearest corners are 5 m apart.
  if (groundOverlap(a, b) >= 0.0f) return 0.0f;
  // Apart, the nearest points include a corner of one of them.
  float gap = 1e9f;
  for (const glm::vec2& p : a.groundCorners()) gap = std::min(gap, b.groundDistance(p.x, p.y));
  for (const glm::vec2& p : b.groundCorners()) gap = std::min(gap, a.groundDistance(p.x, p.y));
  return gap;
}

// An object may hold triggers and solid colliders together, so this and hasSolid can both be true;
// without shapes both are false.
bool Node::hasTrigger() const {
  return std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return s.trigger; });
}

bool Node::hasSolid() const {
  return std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return !s.trigger; });
}

// Exact matches in tree order, hidden objects included; callers that take the first result depend
// on that order.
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

// Looks at direct children only; `node` must be a valid index.
std::vector<int> Level::childrenTagged(int node, const std::string& tag) const {
  std::vector<int> out;
  for (int child : nodes[static_cast<std::size_t>(node)].children) {
    if (nodes[static_cast<std::size_t>(child)].tag == tag) out.push_back(child);
  }
  return out;
}

// For example "Level05.json: TotalParkings: holds no bays"; without a path the message follows the
// file name directly.
std::string problemLine(const std::string& levelName, const Problem& problem) {
  return levelName + ": " + (problem.path.empty() ? "" : problem.path + ": ") + problem.message;
}

std::string levelFile(const Runtime& runtime, const std::string& name) {
  return runtime.contentPath("templates/" + name + ".json");
}

// A template that cannot be loaded gives one problem and no level. Faults found during the walk
// are added to `problems` while the level is still returned, so a result alone does not mean it is
// free of problems.
std::optional<Level> readLevel(Runtime& runtime, MeshLibrary& meshes, const std::string& name,
                               std::vector<Problem>& problems) {
  const std::string file = levelFile(runtime, name);
  std::vector<std::shared_ptr<GameObject>> roots;
  try {
    const auto level = runtime.templates().get(name);
    LoadContext ctx(runtime, runtime.templates(), level->file, name);
    roots = buildObjects(level->data(), ctx);  // off the scene: nothing of it runs
  } catch (const LoadError& e) {
    std::string what = e.what();
    // rfind from position 0 matches only at the very start, so a file name later in the message
    // stays.
    if (what.rfind(file + ": ", 0) == 0) what = what.substr(file.size() + 2);  // the line names the file
    problems.push_back({"", what});
    return std::nullopt;
  }
  Level level;
  level.name = std::filesystem::path(file).filename().string();
  // Only the first root built from the template becomes the level.
  Walker(meshes, problems, level).add(*roots.front(), -1);
  return level;
}

}  // namespace levels
