// A low-poly model file: parsed and built into one mesh, as the mesh library does.
#include <cstdlib>
#include <string_view>

#include "FuzzInputs.hpp"
#include "engine/render/ModelBuilder.hpp"

namespace fuzz {

int modelLoader(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto mesh = engine::gfx::buildModelFromText(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!mesh && error.empty()) std::abort();  // a refusal always says why
  return 0;
}

}  // namespace fuzz
