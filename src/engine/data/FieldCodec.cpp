/*
 * Reads JSON values into component fields, with one readField overload per field type. Each reader
 * checks the JSON type before converting, and reports a mismatch through LoadContext::fail, which
 * is relied on not to return. Object paths are not resolved here: they go to deferObject with a
 * callback that fills or checks the field once given the target. Those callbacks hold references
 * to the field, so it must stay at the same address until they have run.
 */
#include "engine/data/FieldCodec.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/JsonText.hpp"
#include "engine/data/Template.hpp"

namespace engine {
namespace {

// An unregistered type falls back to the compiler's own name for it, so an error message can still
// be built.
std::string componentTypeName(const Runtime& runtime, const std::type_info& type) {
  const TypeInfo* info = runtime.types().find(std::type_index(type));
  return info ? info->name : type.name();
}

// The argument must be present exactly when the handler takes an int, so both a missing and a
// surplus "arg" are refused.
void checkBinding(const Binding& binding, GameObject& target, const LoadContext& ctx) {
  const Component* c = target.getComponentByName(binding.component);
  if (!c) ctx.fail("the target object has no " + binding.component + " component");
  const HandlerInfo* h = c->type().handler(binding.handler);
  if (!h) ctx.fail(binding.component + " has no handler '" + binding.handler + "'");
  if (h->takesInt != binding.arg.has_value()) {
    ctx.fail(binding.component + "." + binding.handler + (h->takesInt ? " takes an integer \"arg\"" : " takes no \"arg\""));
  }
}

}  // namespace

float readFloat(const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.fail("expected a number");
  float out = 0.0f;
  if (!fitsFloat(v, out)) ctx.fail("number out of range for a float");
  return out;
}

int readInt(const nlohmann::json& v, LoadContext& ctx) {
  // A number written with a fraction, such as 3.0, is refused too, since the JSON library stores
  // it as floating point.
  if (!v.is_number_integer()) ctx.fail("expected an integer");
  int out = 0;
  if (!fitsInt(v, out)) ctx.fail("integer out of range (-2147483648 to 2147483647)");
  return out;
}

std::shared_ptr<Template> loadTemplate(const std::string& name, LoadContext& ctx) {
  try {
    return ctx.templates().get(name);
  } catch (const LoadError& e) {
    // Reported again through this context, so the error belongs to the place that names the
    // template as well as giving the cause.
    ctx.fail("template '" + name + "' is refused: " + e.what());
  }
}

void readField(const nlohmann::json& v, float& out, LoadContext& ctx, Component&) { out = readFloat(v, ctx); }

void readField(const nlohmann::json& v, int& out, LoadContext& ctx, Component&) { out = readInt(v, ctx); }

void readField(const nlohmann::json& v, bool& out, LoadContext& ctx, Component&) {
  if (!v.is_boolean()) ctx.fail("expected true or false");
  out = v.get<bool>();
}

void readField(const nlohmann::json& v, std::string& out, LoadContext& ctx, Component&) {
  if (!v.is_string()) ctx.fail("expected a text");
  out = v.get<std::string>();
}

void readField(const nlohmann::json& v, glm::vec2& out, LoadContext& ctx, Component&) { readFloats<2>(v, &out.x, ctx); }

void readField(const nlohmann::json& v, glm::vec3& out, LoadContext& ctx, Component&) { readFloats<3>(v, &out.x, ctx); }

void readField(const nlohmann::json& v, glm::vec4& out, LoadContext& ctx, Component&) {
  // Three numbers are enough: [0.2, 0.4, 0.6] gives w = 1, while a fourth number overwrites it.
  out.w = 1.0f;
  readFloats<4>(v, &out.x, ctx, 3);
}

void readField(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& ctx, Component&) {
  // Null leaves the reference as it was and defers nothing.
  if (v.is_null()) return;
  if (!v.is_string()) ctx.fail("expected an object path (names joined by '/')");
  ctx.deferObject(v.get<std::string>(), [&out](GameObject& target, const LoadContext&) {
    // Assigning a new Ref replaces the whole object, so the label is saved first and put back
    // afterwards.
    const char* label = out.label();
    out = Ref<GameObject>::to(&target);
    out.setLabel(label);
  });
}

void readComponentRef(const nlohmann::json& v, const std::type_info& type, LoadContext& ctx,
                      std::function<bool(GameObject&)> bind) {
  if (v.is_null()) return;
  if (!v.is_string()) ctx.fail("expected the path of an object with a " + componentTypeName(ctx.runtime(), type));
  // Holding the type by reference is fine because type_info objects live until the program ends.
  // The bind callback returns false when the target lacks the component.
  ctx.deferObject(v.get<std::string>(), [bind = std::move(bind), &type](GameObject& target, const LoadContext& at) {
    if (!bind(target)) at.fail("the object has no " + componentTypeName(at.runtime(), type) + " component");
  });
}

void readField(const nlohmann::json& v, std::shared_ptr<Template>& out, LoadContext& ctx, Component&) {
  if (v.is_null()) return;
  if (!v.is_string()) ctx.fail("expected a template name");
  out = loadTemplate(v.get<std::string>(), ctx);
}

void readField(const nlohmann::json& v, Binding& out, LoadContext& ctx, Component& owner) {
  if (!v.is_object() || !v.contains("target") || !v.contains("call")) {
    ctx.fail("expected a binding {\"target\": path, \"call\": \"Component.handler\", \"arg\": optional integer}");
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg") ctx.fail("unknown binding key '" + it.key() + "'");
  }
  const auto& call = v["call"];
  auto dot = call.is_string() ? call.get<std::string>().find('.') : std::string::npos;
  // The first dot splits the text: "Door.open" gives component "Door" and handler "open". A "call"
  // that is not a string ends up here too, as npos.
  if (dot == std::string::npos) ctx.fail("expected \"call\" as \"Component.handler\"");
  out.component = call.get<std::string>().substr(0, dot);
  out.handler = call.get<std::string>().substr(dot + 1);
  if (v.contains("arg")) {
    if (!v["arg"].is_number_integer()) ctx.fail("expected an integer \"arg\"");
    LoadContext::Scope scope(ctx, "arg");
    out.arg = readInt(v["arg"], ctx);
  }
  // Checked here because the object reader accepts null, which a binding may not have as its
  // target.
  if (!v["target"].is_string()) {
    LoadContext::Scope scope(ctx, "target");
    ctx.fail("expected the path of the object to call (names joined by '/')");
  }
  readField(v["target"], out.target, ctx, owner);
  // A second callback for the same path checks the component, handler and argument, which can only
  // be done against the actual target object.
  ctx.deferObject(v["target"].get<std::string>(), [&out](GameObject& target, const LoadContext& at) {
    checkBinding(out, target, at);
  });
}

void readList(const nlohmann::json& v, LoadContext& ctx, const char* nullRefusal, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const nlohmann::json&)>& readElement) {
  if (!v.is_array()) ctx.fail("expected an array");
  // Sized once before any element is read, because element readers may leave callbacks that refer
  // to their element, and a later resize could move it.
  resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    LoadContext::Scope scope(ctx, i);
    // Tested inside the element's scope, so the refusal points at its index. With no nullRefusal
    // text, a null element is handed to readElement like any other.
    if (nullRefusal && v[i].is_null()) ctx.fail(nullRefusal);
    readElement(i, v[i]);
  }
}

}  // namespace engine
