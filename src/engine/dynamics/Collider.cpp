/*
 * Gives each collider its place in the physics world when it wakes. A solid one with a body on its
 * own object or an ancestor is left to that body's shape; others get a body of their own, and a
 * trigger under a body is attached to it. The concrete classes supply the shape with the world
 * scale already applied, since the body's pose holds just position and rotation. Enabling,
 * disabling and destroying act on the collider's own body.
 */
#include "engine/dynamics/Collider.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/dynamics/Rigidbody.hpp"
#include "engine/dynamics/WorldScale.hpp"
#include "engine/graphics/Graphics.hpp"

namespace engine {
namespace {

// The rigidbody this solid collider belongs to, if any: its own object's or an ancestor's.
bool underABody(GameObject& o, Physics& physics) {
  for (GameObject* up = &o; up; up = up->parent()) {
    if (auto* rb = up->getComponent<Rigidbody>()) {
      rb->ensureBody();
      return true;
    }
    if (physics.bodyOwnedBy(*up)) return true;  // a car's chassis: its shape is its own
  }
  return false;
}

}  // namespace

// Returns early if a body exists already, so a second call creates no duplicate.
void Collider::awake() {
  Physics* physics = Physics::current();
  if (!physics || body_) return;
  GameObject& self = gameObject();
  if (!isTrigger && underABody(self, *physics)) {
    partOfBody_ = true;
    return;
  }
  // Set earlier, either by this method or by a body through markPartOfBody; such a collider gets
  // no body of its own.
  if (partOfBody_) return;
  const glm::vec3 scale = worldScale(self);
  physics::BodyDesc desc;
  desc.shape = shape(scale);
  desc.isTrigger = isTrigger;
  // The offset is scaled first, then turned: center (1,0,0) with scale 2 and a 90 degree turn
  // about y lands at (0,0,-2) from the object.
  desc.position = self.position() + self.rotation() * (center * scale);
  desc.rotation = self.rotation();
  desc.friction = friction;
  if (isTrigger) desc.attachTo = physics->bodyAbove(self);  // rides along with a moving parent
  if (desc.attachTo) {
    // An attached trigger is placed relative to the body that carries it.
    if (auto carrier = physics->world().pose(desc.attachTo)) {
      // Undoes the carrier's pose: with the carrier at (10,0,0) turned 90 degrees about y, a
      // trigger at (12,0,0) gets the local position (0,0,2).
      const glm::quat back = glm::inverse(carrier->rotation);
      desc.position = back * (desc.position - carrier->position);
      desc.rotation = back * desc.rotation;
    }
  }
  // The id is drawn before the body is created because the description carries it; bind then ties
  // the same id to this object.
  body_.userId = physics->newUserId();
  desc.userId = body_.userId;
  body_.id = physics->world().createBody(desc);
  if (!body_) {
    log::error("collider on '" + self.path() + "' could not be created");
    return;
  }
  BodyRole role;
  role.trigger = isTrigger;
  role.owner = desc.attachTo ? physics->ownerOf(desc.attachTo) : nullptr;
  physics->bind(body_.userId, body_.id, self, role);
}

void Collider::onEnable() { body_.setEnabled(true); }
void Collider::onDisable() { body_.setEnabled(false); }
void Collider::onDestroy() { body_.release(); }

// The shape takes half extents: size 1 at scale 2 gives 1. The floor of 0.005 keeps a flat box,
// such as one with size.y = 0, from having no thickness.
physics::ShapeDesc BoxCollider::shape(const glm::vec3& scale) const {
  return physics::ShapeDesc::box(glm::max(size * scale * 0.5f, glm::vec3(0.005f)));
}

// A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1,2,3) gives 1.5.
physics::ShapeDesc SphereCollider::shape(const glm::vec3& scale) const {
  return physics::ShapeDesc::sphere(std::max(0.005f, radius * std::max({scale.x, scale.y, scale.z})));
}

// Height is tip to tip, so it cannot be less than the two caps: radius 0.5 and height 2 at scale
// (3,1,1) give r = 1.5 and a height of 3, not 2.
physics::ShapeDesc CapsuleCollider::shape(const glm::vec3& scale) const {
  const float r = std::max(0.005f, radius * std::max(scale.x, scale.z));
  return physics::ShapeDesc::capsule(r, std::max(2.0f * r, height * scale.y));
}

// Copies the vertices with the scale worked in, leaving the library's mesh data unchanged. Without
// mesh data it logs the reason and returns a box the size of a scaled unit cube, so awake still
// has a shape to use.
physics::ShapeDesc MeshCollider::shape(const glm::vec3& scale) const {
  std::string error;
  const gfx::MeshData* data = Graphics::current() ? Graphics::current()->meshes().data(mesh, error) : nullptr;
  if (!data) {
    log::error("mesh collider on '" + gameObject().path() + "': " + (error.empty() ? "no mesh library" : error));
    return physics::ShapeDesc::box(scale * 0.5f);
  }
  std::vector<glm::vec3> vertices;
  vertices.reserve(data->positions.size());
  for (const auto& p : data->positions) vertices.push_back(p * scale);
  return physics::ShapeDesc::triangleMesh(std::move(vertices), data->indices);
}

namespace {
// Registers the fields shared through Collider and returns the builder, so that each class can
// chain its own fields after them.
template <class T>
TypeBuilder<T> common(TypeRegistry& types, const char* name) {
  auto b = types.add<T>(name);
  b.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger).field("friction", &Collider::friction);
  return b;
}
}  // namespace

void BoxCollider::describe(TypeRegistry& types) { common<BoxCollider>(types, "BoxCollider").field("size", &BoxCollider::size); }

void SphereCollider::describe(TypeRegistry& types) {
  common<SphereCollider>(types, "SphereCollider").field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(TypeRegistry& types) {
  common<CapsuleCollider>(types, "CapsuleCollider")
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height);
}

void MeshCollider::describe(TypeRegistry& types) { common<MeshCollider>(types, "MeshCollider").field("mesh", &MeshCollider::mesh); }

}  // namespace engine
