// Contact and trigger events from Bullet's manifolds. Depends on Bullet.
#include "engine/physics/ContactTracker.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BulletConvert.hpp"

namespace engine::physics::detail {

// Two pairs count as the same when neither is before the other; the merging and the comparison in
// update() both rest on this.
bool ContactTracker::before(const Pair& x, const Pair& y) {
  return std::pair(x.lo, x.hi) < std::pair(y.lo, y.hi);
}

// Works in three passes: collect one entry per touching manifold, merge the entries of the same
// two bodies, then walk this step's list and the last step's list side by side to find what began,
// stayed or ended.
void ContactTracker::update(btDispatcher& dispatcher, std::vector<ContactEvent>& out) {
  touching_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int m = 0; m < count; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const auto* info0 = static_cast<const ColliderInfo*>(manifold->getBody0()->getUserPointer());
    const auto* info1 = static_cast<const ColliderInfo*>(manifold->getBody1()->getUserPointer());
    if (!info0 || !info1) continue;
    // Bullet's order of the two bodies is not stable; store the pair with the lower id first.
    const bool swap = info1->id < info0->id;
    Pair p;
    p.manifold = m;
    p.lo = swap ? info1->id : info0->id;
    p.hi = swap ? info0->id : info1->id;
    p.a.info = swap ? *info1 : *info0;
    p.b.info = swap ? *info0 : *info1;
    for (int i = 0; i < points; ++i) {
      const btManifoldPoint& c = manifold->getContactPoint(i);
      // Only the first penetrating point is taken. A manifold without one is still recorded with
      // penetrating false, so it can keep a known pair alive but cannot start a new one.
      if (c.getDistance() >= 0.0f) continue;
      p.penetrating = true;
      p.point = toGlm((c.getPositionWorldOnA() + c.getPositionWorldOnB()) * 0.5f);
      // The normal points from body 1 towards body 0.
      const glm::vec3 towards0 = toGlm(c.m_normalWorldOnB);
      p.normalTowardsA = swap ? -towards0 : towards0;
      // The contact's indices follow Bullet's body order, so they are swapped along with the
      // bodies.
      p.a.child = p.a.info.compound ? (swap ? c.m_index1 : c.m_index0) : -1;
      p.b.child = p.b.info.compound ? (swap ? c.m_index0 : c.m_index1) : -1;
      break;
    }
    touching_.push_back(p);
  }
  // A pair of compounds has a manifold per pair of children: merge, keeping a penetrating one.
  std::sort(touching_.begin(), touching_.end(), [](const Pair& x, const Pair& y) {
    // std::sort is not stable, so the manifold index breaks ties and keeps the merge result
    // repeatable.
    return std::tuple(x.lo, x.hi, x.manifold) < std::tuple(y.lo, y.hi, y.manifold);
  });
  std::size_t merged = 0;
  for (std::size_t i = 0; i < touching_.size(); ++i) {
    if (merged > 0 && !before(touching_[merged - 1], touching_[i])) {
      // If manifolds 0, 3 and 5 belong to one pair and only 3 and 5 penetrate, the entry from 0 is
      // replaced by the one from 3, and 5 is then ignored.
      if (!touching_[merged - 1].penetrating && touching_[i].penetrating) touching_[merged - 1] = touching_[i];
      continue;
    }
    touching_[merged++] = touching_[i];
  }
  touching_.resize(merged);

  next_.clear();
  std::size_t a = 0;
  std::size_t t = 0;
  // Both lists are sorted by bodies. With (1,2) and (3,4) active and (1,2) and (5,6) touching,
  // (1,2) stays, (3,4) exits and (5,6) enters if it penetrates.
  while (a < active_.size() || t < touching_.size()) {
    const bool fromActive = a < active_.size() && (t == touching_.size() || !before(touching_[t], active_[a]));
    const bool fromTouching = t < touching_.size() && (a == active_.size() || !before(active_[a], touching_[t]));
    if (fromActive && fromTouching) {
      emit(active_[a], false, false, out);
      // The old entry is carried on, so the exit reports the same children as the enter. It holds
      // copies of the collider data, so an exit can be reported after the body is gone.
      next_.push_back(active_[a]);
    } else if (fromActive) {
      emit(active_[a], false, true, out);
    } else if (touching_[t].penetrating) {
      emit(touching_[t], true, false, out);
      next_.push_back(touching_[t]);
    }
    a += fromActive ? 1 : 0;
    t += fromTouching ? 1 : 0;
  }
  std::swap(active_, next_);
}

void ContactTracker::emit(const Pair& p, bool entering, bool exiting, std::vector<ContactEvent>& out) {
  auto add = [&](ContactKind kind, const Side& self, BodyId selfId, const Side& other, BodyId otherId,
                 glm::vec3 normal) {
    ContactEvent e;
    e.kind = kind;
    e.self = selfId;
    e.other = otherId;
    e.selfUserId = self.info.userId;
    e.otherUserId = other.info.userId;
    e.selfChild = self.child;
    e.otherChild = other.child;
    if (entering) {
      e.point = p.point;
      e.normal = normal;
    }
    out.push_back(e);
  };
  // One trigger is enough to make the whole pair a trigger pair, so it yields no collision events.
  if (p.trigger()) {
    const ContactKind kind = entering ? ContactKind::TriggerEnter
                             : exiting ? ContactKind::TriggerExit
                                       : ContactKind::TriggerStay;
    if (p.a.info.trigger) add(kind, p.a, p.lo, p.b, p.hi, p.normalTowardsA);
    if (p.b.info.trigger) add(kind, p.b, p.hi, p.a, p.lo, -p.normalTowardsA);
    return;
  }
  // A lasting collision is silent; only trigger pairs report a stay.
  if (!entering && !exiting) return;
  const ContactKind kind = entering ? ContactKind::CollisionEnter : ContactKind::CollisionExit;
  add(kind, p.a, p.lo, p.b, p.hi, p.normalTowardsA);
  add(kind, p.b, p.hi, p.a, p.lo, -p.normalTowardsA);
}

}  // namespace engine::physics::detail
