// Turns the narrow phase's contact manifolds into enter / stay / exit events by comparing this
// step's touching pairs with the last step's (internal to physics). Depends on Bullet.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/ContactEvent.hpp"

class btDispatcher;

namespace engine::physics::detail {

// Hung on every Bullet object of the world as its user pointer.
struct ColliderInfo {
  BodyId id;
  std::uint64_t userId = 0;
  bool trigger = false;
  bool compound = false;  // child indices of contacts name compound children
};

class ContactTracker {
 public:
  // Appends this step's events to `out`. A pair starts when some contact point really
  // penetrates (distance < 0) and lasts while its manifolds keep any point, so contacts that
  // hover at distance 0 (resting, pushing) do not flap. Pairs whose bodies were destroyed or
  // disabled since the last step end with an exit.
  void update(btDispatcher& dispatcher, std::vector<ContactEvent>& out);

 private:
  struct Side {
    ColliderInfo info;
    int child = -1;
  };
  struct Pair {
    BodyId lo, hi;  // lo < hi
    int manifold = 0;  // the narrow phase's order, deterministic: the first one wins a merge
    Side a, b;      // a belongs to lo
    bool penetrating = false;
    glm::vec3 point{0.0f};
    glm::vec3 normalTowardsA{0.0f};
    bool trigger() const { return a.info.trigger || b.info.trigger; }
  };
  static bool before(const Pair& x, const Pair& y);  // by bodies only
  static void emit(const Pair& p, bool entering, bool exiting, std::vector<ContactEvent>& out);

  std::vector<Pair> touching_;  // this step, one entry per manifold until merged
  std::vector<Pair> active_;    // sorted by (lo, hi)
  std::vector<Pair> next_;
};

}  // namespace engine::physics::detail
