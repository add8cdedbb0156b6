/*
 * Accepts a name only if every slash-separated segment is plain and the whole holds no forbidden
 * byte.
 */
#include "engine/data/ContentName.hpp"

namespace engine {

bool isContentName(const std::string& name) {
  std::size_t start = 0;
  // With <=, an empty name or a trailing slash still yields an empty segment: "a/" gets to start
  // 2, equal to its size, and is refused.
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string segment = name.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = slash + 1;
  }
  return name.find_first_of(std::string("\\\0", 2)) == std::string::npos;
}

}  // namespace engine
