// Printing of numbers for physics error lines. Depends on glm.
#include "engine/physics/Checks.hpp"

#include <cstdio>

namespace engine::physics::detail {

std::string text(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

std::string text(glm::vec3 v) { return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")"; }

}  // namespace engine::physics::detail
