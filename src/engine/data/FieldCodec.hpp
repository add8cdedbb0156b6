// Numbers from scene files for readers that take a field apart themselves (a component's custom
// field); the readers of whole fields by type are declared in FieldReader.hpp.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/FieldReader.hpp"
#include "engine/data/LoadContext.hpp"

namespace engine {

// The named template, or a refusal at the place that names it.
std::shared_ptr<Template> loadTemplate(const std::string& name, LoadContext& ctx);

// A number the field's type holds, or a refusal at the current place.
float readFloat(const nlohmann::json& v, LoadContext& ctx);
int readInt(const nlohmann::json& v, LoadContext& ctx);

template <int N>
inline void readFloats(const nlohmann::json& v, float* out, LoadContext& ctx, int minimum = N) {
  if (!v.is_array() || static_cast<int>(v.size()) < minimum || static_cast<int>(v.size()) > N) {
    ctx.fail("expected an array of " + std::to_string(N) + " numbers");
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
    LoadContext::Scope scope(ctx, i);
    out[i] = readFloat(v[i], ctx);
  }
}

}  // namespace engine
