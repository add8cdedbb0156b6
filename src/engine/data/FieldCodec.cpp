#include "engine/data/FieldCodec.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

std::string componentTypeName(const Runtime& runtime, const std::type_info& type) {
  const TypeInfo* info = runtime.types().find(std::type_index(type));
  return info ? info->name : type.name();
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
