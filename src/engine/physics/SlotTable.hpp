// Objects owned in numbered slots with a generation count, so a stale handle finds nothing
// (internal to physics). Slots are reused last-freed first; iteration runs in slot order, which
// keeps the world deterministic. Depends on the id types.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Handle.hpp"

namespace engine::physics::detail {

template <class T, class Id>
class SlotTable {
 public:
  Id insert(std::unique_ptr<T> value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].value = std::move(value);
    return {index, slots_[index].generation};
  }

  T* find(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.value.get() : nullptr;
  }

  bool erase(Id id) {
    if (!find(id)) return false;
    Slot& slot = slots_[id.index];
    slot.value.reset();
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    free_.push_back(id.index);
    return true;
  }

  // f(Id, T&) for every live object, in slot order.
  template <class F>
  void forEach(F&& f) const {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) f(Id{i, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine::physics::detail
