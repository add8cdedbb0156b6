// A scene that lacks what a handler looks up. Thrown by lookups and checked indexing, caught
// by the runtime around every hook and handler: the handler stops at that step, the game goes on.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class BrokenScene : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checked element access for scene-configured arrays.
template <class T>
T& at(std::vector<T>& items, long long index, const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    throw BrokenScene(std::string(what) + "[" + std::to_string(index) + "] is outside the array of " +
                      std::to_string(items.size()));
  }
  return items[static_cast<std::size_t>(index)];
}

}  // namespace engine
