// How a field of each supported type is read from a scene file. Object and component
// references are resolved after the whole tree exists; mistakes are refused with a LoadError.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Binding.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/data/Template.hpp"

namespace engine {

std::string componentTypeName(const Runtime& runtime, const std::type_info& type);
// The named template, or a refusal at the place that names it.
std::shared_ptr<Template> loadTemplate(const std::string& name, LoadContext& ctx);
void checkBinding(const Binding& binding, GameObject& target, const LoadContext& ctx);

template <class F, class Enable = void>
struct FieldCodec;

// A number the field's type holds, or a refusal at the current place.
float readFloat(const nlohmann::json& v, LoadContext& ctx);
int readInt(const nlohmann::json& v, LoadContext& ctx);

template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& v, float& out, LoadContext& ctx, Component&) { out = readFloat(v, ctx); }
};
template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& v, int& out, LoadContext& ctx, Component&) { out = readInt(v, ctx); }
};
template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& v, bool& out, LoadContext& ctx, Component&) {
    if (!v.is_boolean()) ctx.fail("expected true or false");
    out = v.get<bool>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& v, std::string& out, LoadContext& ctx, Component&) {
    if (!v.is_string()) ctx.fail("expected a text");
    out = v.get<std::string>();
  }
};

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
template <>
struct FieldCodec<glm::vec2> {
  static void read(const nlohmann::json& v, glm::vec2& out, LoadContext& ctx, Component&) {
    readFloats<2>(v, &out.x, ctx);
  }
};
template <>
struct FieldCodec<glm::vec3> {
  static void read(const nlohmann::json& v, glm::vec3& out, LoadContext& ctx, Component&) {
    readFloats<3>(v, &out.x, ctx);
  }
};
// Colours: red, green, blue and an optional alpha, 0 to 1.
template <>
struct FieldCodec<glm::vec4> {
  static void read(const nlohmann::json& v, glm::vec4& out, LoadContext& ctx, Component&) {
    out.w = 1.0f;
    readFloats<4>(v, &out.x, ctx, 3);
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& ctx, Component&) {
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail("expected an object path (names joined by '/')");
    ctx.deferObject(v.get<std::string>(), [&out](GameObject& target, const LoadContext&) {
      const char* label = out.label();
      out = Ref<GameObject>::to(&target);
      out.setLabel(label);
    });
  }
};

// References to a component: the path of its object; the object must carry that type.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void read(const nlohmann::json& v, Ref<C>& out, LoadContext& ctx, Component&) {
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail("expected the path of an object with a " + componentTypeName(ctx.runtime(), typeid(C)));
    ctx.deferObject(v.get<std::string>(), [&out](GameObject& target, const LoadContext& at) {
      C* found = target.getComponent<C>();
      if (!found) at.fail("the object has no " + componentTypeName(at.runtime(), typeid(C)) + " component");
      const char* label = out.label();
      out = Ref<C>::to(found);
      out.setLabel(label);
    });
  }
};

template <>
struct FieldCodec<std::shared_ptr<Template>> {
  static void read(const nlohmann::json& v, std::shared_ptr<Template>& out, LoadContext& ctx, Component&) {
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail("expected a template name");
    out = loadTemplate(v.get<std::string>(), ctx);
  }
};

template <>
struct FieldCodec<Binding> {
  static void read(const nlohmann::json& v, Binding& out, LoadContext& ctx, Component& owner) {
    if (!v.is_object() || !v.contains("target") || !v.contains("call")) {
      ctx.fail("expected a binding {\"target\": path, \"call\": \"Component.handler\", \"arg\": optional integer}");
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it.key() != "target" && it.key() != "call" && it.key() != "arg") ctx.fail("unknown binding key '" + it.key() + "'");
    }
    const auto& call = v["call"];
    auto dot = call.is_string() ? call.get<std::string>().find('.') : std::string::npos;
    if (dot == std::string::npos) ctx.fail("expected \"call\" as \"Component.handler\"");
    out.component = call.get<std::string>().substr(0, dot);
    out.handler = call.get<std::string>().substr(dot + 1);
    if (v.contains("arg")) {
      if (!v["arg"].is_number_integer()) ctx.fail("expected an integer \"arg\"");
      LoadContext::Scope scope(ctx, "arg");
      out.arg = readInt(v["arg"], ctx);
    }
    if (!v["target"].is_string()) {
      LoadContext::Scope scope(ctx, "target");
      ctx.fail("expected the path of the object to call (names joined by '/')");
    }
    FieldCodec<Ref<GameObject>>::read(v["target"], out.target, ctx, owner);
    ctx.deferObject(v["target"].get<std::string>(), [&out](GameObject& target, const LoadContext& at) {
      checkBinding(out, target, at);
    });
  }
};

template <class F>
struct FieldCodec<std::vector<F>> {
  static void read(const nlohmann::json& v, std::vector<F>& out, LoadContext& ctx, Component& owner) {
    if (!v.is_array()) ctx.fail("expected an array");
    out.clear();
    out.resize(v.size());  // sized first: deferred references keep pointing at their element
    for (std::size_t i = 0; i < v.size(); ++i) {
      LoadContext::Scope scope(ctx, i);
      // A single template field may be empty; an empty entry in a list would be used as one.
      if constexpr (std::is_same_v<F, std::shared_ptr<Template>>) {
        if (v[i].is_null()) ctx.fail("expected a template name, not null");
      }
      FieldCodec<F>::read(v[i], out[i], ctx, owner);
    }
  }
};

}  // namespace engine
