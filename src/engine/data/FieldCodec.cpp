#include "engine/data/FieldCodec.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/data/JsonText.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

std::string componentTypeName(const Runtime& runtime, const std::type_info& type) {
  const TypeInfo* info = runtime.types().find(std::type_index(type));
  return info ? info->name : type.name();
}

float readFloat(const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.fail("expected a number");
  float out = 0.0f;
  if (!fitsFloat(v, out)) ctx.fail("number out of range for a float");
  return out;
}

int readInt(const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_number_integer()) ctx.fail("expected an integer");
  int out = 0;
  if (!fitsInt(v, out)) ctx.fail("integer out of range (-2147483648 to 2147483647)");
  return out;
}

std::shared_ptr<Template> loadTemplate(const std::string& name, LoadContext& ctx) {
  try {
    return ctx.templates().get(name);
  } catch (const LoadError& e) {
    ctx.fail("template '" + name + "' is refused: " + e.what());
  }
}

void checkBinding(const Binding& binding, GameObject& target, const LoadContext& ctx) {
  const Component* c = target.getComponentByName(binding.component);
  if (!c) ctx.fail("the target object has no " + binding.component + " component");
  const HandlerInfo* h = c->type().handler(binding.handler);
  if (!h) ctx.fail(binding.component + " has no handler '" + binding.handler + "'");
  if (h->takesInt != binding.arg.has_value()) {
    ctx.fail(binding.component + "." + binding.handler + (h->takesInt ? " takes an integer \"arg\"" : " takes no \"arg\""));
  }
}

}  // namespace engine
