// Checked construction of Bullet shapes from shape descriptions. Depends on Bullet and glm.
#include "engine/physics/ShapeBuilder.hpp"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Checks.hpp"

namespace engine::physics::detail {
namespace {

// Turns a shape description into Bullet shapes, checking each piece before building it. Compounds
// recurse, and all levels share one BuiltShape and one error string. Bullet's compound and mesh
// shapes keep plain pointers to their children and triangle data, so those go into the BuiltShape,
// which must live as long as the root. The first bad piece stops the build: a null result travels
// up through every level, with the error naming the path to the piece, such as "shape child 2
// child 0".
std::unique_ptr<btCollisionShape> build(const ShapeDesc& d, BuiltShape& out, const std::string& where,
                                        std::string& error) {
  // Returns a nullptr_t, which converts to the empty unique_ptr that build returns.
  auto fail = [&](const std::string& what) {
    error = where + ": " + what;
    return nullptr;
  };
  switch (d.kind) {
    case ShapeKind::Box:
      if (!positive(d.halfExtents)) return fail("box half extents must be positive, got " + text(d.halfExtents));
      return std::make_unique<btBoxShape>(toBt(d.halfExtents));
    case ShapeKind::Sphere:
      if (!positive(d.radius)) return fail("sphere radius must be positive, got " + text(d.radius));
      return std::make_unique<btSphereShape>(d.radius);
    case ShapeKind::Capsule:
      if (!positive(d.radius)) return fail("capsule radius must be positive, got " + text(d.radius));
      if (!std::isfinite(d.height) || d.height < 2.0f * d.radius) {
        return fail("capsule height (tip to tip) must be at least twice the radius " + text(d.radius) +
                    ", got " + text(d.height));
      }
      // Bullet measures a capsule between the centres of its end caps, not tip to tip: height 1.8
      // with radius 0.3 becomes 1.2. At exactly twice the radius this is 0, a sphere.
      return std::make_unique<btCapsuleShape>(d.radius, d.height - 2.0f * d.radius);
    case ShapeKind::TriangleMesh: {
      if (d.indices.empty() || d.indices.size() % 3 != 0) {
        return fail("triangle mesh needs a non-zero multiple of 3 indices, got " + std::to_string(d.indices.size()));
      }
      for (std::size_t i = 0; i < d.vertices.size(); ++i) {
        if (!finite(d.vertices[i])) return fail("triangle mesh vertex " + std::to_string(i) + " is not finite");
      }
      // Has to pass before the mesh shape is made, because its constructor reads vertices through
      // these indices to build the tree. It also rejects an empty vertex list, since any index is
      // then out of range.
      for (std::size_t i = 0; i < d.indices.size(); ++i) {
        if (d.indices[i] >= d.vertices.size()) {
          return fail("triangle mesh index " + std::to_string(i) + " is " + std::to_string(d.indices[i]) +
                      ", outside the " + std::to_string(d.vertices.size()) + " vertices");
        }
      }
      auto mesh = std::make_unique<btTriangleMesh>();
      // false keeps duplicate vertices. Merging them would shift the numbering: with A, A, B,
      // index 2 would no longer find B.
      for (const glm::vec3& v : d.vertices) mesh->findOrAddVertex(toBt(v), false);
      for (std::size_t i = 0; i < d.indices.size(); i += 3) {
        mesh->addTriangleIndices(static_cast<int>(d.indices[i]), static_cast<int>(d.indices[i + 1]),
                                 static_cast<int>(d.indices[i + 2]));
      }
      auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
      // Moving the unique_ptr leaves the mesh at the same address, so the shape's pointer to it
      // stays valid.
      out.meshes.push_back(std::move(mesh));
      // Set at any depth, so a compound with a mesh somewhere inside is marked too.
      out.hasMesh = true;
      return shape;
    }
    case ShapeKind::Compound: {
      if (d.children.empty()) return fail("compound has no children");
      auto compound = std::make_unique<btCompoundShape>();
      for (std::size_t i = 0; i < d.children.size(); ++i) {
        const CompoundChild& c = d.children[i];
        const std::string childWhere = where + " child " + std::to_string(i);
        if (!finite(c.position) || !usableRotation(c.rotation)) {
          error = childWhere + ": position or rotation is not finite";
          return nullptr;
        }
        auto child = build(c.shape, out, childWhere, error);
        // The nested call has already written the error with its own longer path, so it is left
        // alone.
        if (!child) return nullptr;
        compound->addChildShape(btTransform(toBt(glm::normalize(c.rotation)), toBt(c.position)), child.get());
        out.parts.push_back(std::move(child));
      }
      return compound;
    }
  }
  // Reached only when kind holds a number outside the cases above.
  return fail("unknown shape kind " + std::to_string(static_cast<int>(d.kind)));
}

}  // namespace

// On failure root is null, though parts and meshes may hold pieces finished before the bad one.
// error is written only on failure, so test root to tell success.
BuiltShape buildShape(const ShapeDesc& desc, std::string& error) {
  BuiltShape out;
  out.root = build(desc, out, "shape", error);
  return out;
}

}  // namespace engine::physics::detail
