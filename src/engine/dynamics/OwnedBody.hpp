// A body a component owns: its id and the user id it is bound under, switched with the
// component and released with it.
#pragma once
#include <cstdint>

#include "engine/physics/Handle.hpp"

namespace engine {

struct OwnedBody {
  physics::BodyId id;
  std::uint64_t userId = 0;

  explicit operator bool() const { return static_cast<bool>(id); }
  void setEnabled(bool enabled) const;
  // Unbinds and destroys it; nothing is left to point at it.
  void release();
};

}  // namespace engine
