// Reading one field of a component from a scene file, by the field's type. Only declarations:
// the readers are defined beside the JSON library in FieldCodec.cpp, so that a component's
// description compiles without it and a change to the loader rebuilds the loader alone.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Binding.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class LoadContext;
struct Template;

void readField(const nlohmann::json& v, float& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, int& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, bool& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, std::string& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, glm::vec2& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, glm::vec3& out, LoadContext& ctx, Component& owner);
// Colours: red, green, blue and an optional alpha, 0 to 1.
void readField(const nlohmann::json& v, glm::vec4& out, LoadContext& ctx, Component& owner);
// Object references are resolved after the whole tree exists.
void readField(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, std::shared_ptr<Template>& out, LoadContext& ctx, Component& owner);
void readField(const nlohmann::json& v, Binding& out, LoadContext& ctx, Component& owner);

// A component reference: the path of its object, which must carry the component's type.
// `bind` fills the reference from the object, or says it has no such component.
void readComponentRef(const nlohmann::json& v, const std::type_info& type, LoadContext& ctx,
                      std::function<bool(GameObject&)> bind);

template <class C, std::enable_if_t<std::is_base_of_v<Component, C>, int> = 0>
void readField(const nlohmann::json& v, Ref<C>& out, LoadContext& ctx, Component&) {
  readComponentRef(v, typeid(C), ctx, [&out](GameObject& target) {
    C* found = target.getComponent<C>();
    if (!found) return false;
    const char* label = out.label();
    out = Ref<C>::to(found);
    out.setLabel(label);
    return true;
  });
}

// An array: `resize` sizes the field first, so that deferred references keep pointing at their
// element; `readElement` reads entry i. A null entry is refused with `nullRefusal` when given.
void readList(const nlohmann::json& v, LoadContext& ctx, const char* nullRefusal, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const nlohmann::json&)>& readElement);

template <class F>
void readField(const nlohmann::json& v, std::vector<F>& out, LoadContext& ctx, Component& owner) {
  // A single template field may be empty; an empty entry in a list would be used as one.
  constexpr const char* nullRefusal = std::is_same_v<F, std::shared_ptr<Template>> ? "expected a template name, not null" : nullptr;
  readList(
      v, ctx, nullRefusal,
      [&out](std::size_t size) {
        out.clear();
        out.resize(size);
      },
      [&](std::size_t i, const nlohmann::json& element) { readField(element, out[i], ctx, owner); });
}

}  // namespace engine
