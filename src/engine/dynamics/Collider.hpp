// Collider shapes: box, sphere, capsule and static mesh. Under a body they join its shape (or,
// as triggers, ride along with it); elsewhere each is a static body of its own. The component's
// enabled switch takes it out of contacts and triggers.
#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/dynamics/OwnedBody.hpp"
#include "engine/physics/ShapeDesc.hpp"

namespace engine {

class TypeRegistry;

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};
  bool isTrigger = false;
  float friction = 0.5f;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The shape in the object's frame, with the object's world scale applied.
  virtual physics::ShapeDesc shape(const glm::vec3& scale) const = 0;
  // Whether it is part of a body's own shape (set by that body) rather than a body of its own.
  bool partOfBody() const { return partOfBody_; }
  void markPartOfBody() { partOfBody_ = true; }
  physics::BodyId body() const { return body_.id; }

 private:
  OwnedBody body_;
  bool partOfBody_ = false;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  physics::ShapeDesc shape(const glm::vec3& scale) const override;
  static void describe(TypeRegistry& types);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  physics::ShapeDesc shape(const glm::vec3& scale) const override;
  static void describe(TypeRegistry& types);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // tip to tip along the object's y
  physics::ShapeDesc shape(const glm::vec3& scale) const override;
  static void describe(TypeRegistry& types);
};

// A static triangle mesh from a mesh name of the mesh library ("plane", "model:kerb", ...).
class MeshCollider : public Collider {
 public:
  std::string mesh = "cube";
  physics::ShapeDesc shape(const glm::vec3& scale) const override;
  static void describe(TypeRegistry& types);
};

}  // namespace engine
