// Small ids with a generation count for physics objects: a stale id is detected, never followed.
// Depends on nothing but the standard library.
#pragma once
#include <compare>
#include <cstdint>

namespace engine::physics {

template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object: a default id is null

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(Handle, Handle) = default;
  friend auto operator<=>(Handle, Handle) = default;
};

using BodyId = Handle<struct BodyTag>;
using VehicleId = Handle<struct VehicleTag>;

}  // namespace engine::physics
