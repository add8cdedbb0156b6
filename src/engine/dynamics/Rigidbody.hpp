// A moving body: its own colliders and those of children without a body of their own make
// its shape. Dynamic bodies move their object; kinematic ones follow it.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/dynamics/OwnedBody.hpp"

namespace engine {

class TypeRegistry;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  float friction = 0.5f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;

  void awake() override { ensureBody(); }
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  physics::BodyId ensureBody();
  physics::BodyId body() const { return body_.id; }
  // Kinematic: stops where it is and follows its object; back to dynamic it resumes with its mass.
  void setKinematic(bool kinematic);
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  void setAngularVelocity(const glm::vec3& v);
  // Puts the body where its object is now (after code moved the object).
  void syncFromObject();

  static void describe(TypeRegistry& types);

 private:
  OwnedBody body_;
  bool building_ = false;
};

}  // namespace engine
