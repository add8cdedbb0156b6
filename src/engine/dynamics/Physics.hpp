// Rigid-body physics for scene objects: the world stepped at 50 Hz inside the frame, bodies
// tied to the objects that own them, and collision and trigger events handed to their
// components (and to those of the body's owner, as a car's child sensor reports through the car).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class Rigidbody;

// How a body stands to scene objects; see Physics::bind.
struct BodyRole {
  GameObject* owner = nullptr;
  std::vector<GameObject*> parts;
  bool trigger = false;
};

class Physics : public System {
 public:
  explicit Physics(Runtime& runtime);
  ~Physics() override;
  static Physics* current();

  physics::PhysicsWorld& world() { return world_; }

  // Ties a body to scene objects. `object` is the one whose collider it is; `owner` also gets
  // its events (the car or rigidbody that carries it, or `object` itself); `parts` are the
  // objects of compound children by index. Triggers report to the other side too.
  std::uint64_t newUserId() { return nextUserId_++; }
  void bind(std::uint64_t userId, physics::BodyId body, GameObject& object, BodyRole role = {});
  void unbind(std::uint64_t userId);
  // The body that `object` owns, or none; and the object that owns a body.
  physics::BodyId bodyOwnedBy(const GameObject& object) const;
  GameObject* ownerOf(physics::BodyId body) const;
  // The body of the object or its nearest ancestor that owns one (creating a waiting rigidbody's).
  physics::BodyId bodyAbove(GameObject& object);

  // How far the frame is between the last physics step and the next, for smooth drawing.
  float interpolation() const;

  // Rigidbodies whose objects follow or lead their bodies each step.
  void addMover(Rigidbody& body) { movers_.push_back(&body); }
  void removeMover(Rigidbody& body);

  void physicsStep() override;

 private:
  struct Binding {
    physics::BodyId body;
    Ref<GameObject> object;
    Ref<GameObject> owner;
    std::vector<Ref<GameObject>> parts;
    bool trigger = false;
  };
  GameObject* partOf(const Binding& binding, int child) const;
  void deliver(physics::ContactKind kind, const Binding& self, int selfChild, const Binding& other, int otherChild,
               const physics::ContactEvent& event);

  Runtime& runtime_;
  physics::PhysicsWorld world_;
  std::map<std::uint64_t, Binding> bindings_;
  std::map<const GameObject*, std::uint64_t> owners_;
  std::uint64_t nextUserId_ = 1;
  std::vector<Rigidbody*> movers_;  // each removes itself when destroyed
};

}  // namespace engine
