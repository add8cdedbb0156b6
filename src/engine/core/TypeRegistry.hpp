// Components publish their type name, their fields and their handlers here, so that scene
// files can create them by name, fill their fields and bind controls to their handlers.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.hpp"
#include "engine/data/FieldReader.hpp"

namespace engine {

struct FieldInfo {
  std::string name;
  // Fills the field of `component` from JSON; an error is reported through the context.
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct HandlerInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component&, int)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;

  const FieldInfo* field(const std::string& fieldName) const;
  const HandlerInfo* handler(const std::string& handlerName) const;
};

// The value type a custom field's reader takes: (Component&, const Value&, LoadContext&).
template <class Fn>
struct CustomValue;
template <class Lambda, class Target, class Value, class Context>
struct CustomValue<void (Lambda::*)(Target, Value, Context) const> {
  using type = std::decay_t<Value>;
};

// LoadContext::fail, for readers in this header (where LoadContext is not complete).
[[noreturn]] void refuseField(const LoadContext& ctx, const std::string& expected);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class Owner>
  TypeBuilder& field(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the component or a base of it");
    info_.fields.push_back({name, [member, name](Component& c, const nlohmann::json& value, LoadContext& ctx) {
                              F& target = static_cast<T&>(c).*member;
                              readField(value, target, ctx, c);
                              labelRef(target, name);
                            }});
    return *this;
  }
  // A field that is not one member: the value is read as the type `apply` takes, then `apply`
  // puts it into the component (and may refuse it through the context).
  template <class Apply>
  TypeBuilder& custom(const char* name, Apply apply) {
    using Value = typename CustomValue<decltype(&Apply::operator())>::type;
    info_.fields.push_back({name, [apply](Component& c, const nlohmann::json& value, LoadContext& ctx) {
                              Value read{};
                              readField(value, read, ctx, c);
                              apply(static_cast<T&>(c), std::as_const(read), ctx);
                            }});
    return *this;
  }
  // A field whose text names one of a few values; any other text is refused, naming them all.
  template <class E, class Owner>
  TypeBuilder& choice(const char* name, E Owner::*member, std::vector<std::pair<std::string, E>> names) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the component or a base of it");
    std::string expected = "expected ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      expected += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + ("\"" + names[i].first + "\"");
    }
    info_.fields.push_back({name, [member, names = std::move(names), expected](Component& c, const nlohmann::json& value,
                                                                              LoadContext& ctx) {
                              std::string read;
                              readField(value, read, ctx, c);
                              for (const auto& [text, chosen] : names) {
                                if (text == read) {
                                  static_cast<T&>(c).*member = chosen;
                                  return;
                                }
                              }
                              refuseField(ctx, expected);
                            }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& handler(const char* name, void (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>, "the handler must belong to the component or a base of it");
    info_.handlers.push_back({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& handler(const char* name, void (Owner::*fn)(int)) {
    static_assert(std::is_base_of_v<Owner, T>, "the handler must belong to the component or a base of it");
    info_.handlers.push_back({name, true, [fn](Component& c, int arg) { (static_cast<T&>(c).*fn)(arg); }});
    return *this;
  }

 private:
  template <class F>
  static void labelRef(F&, const char*) {}
  template <class U>
  static void labelRef(Ref<U>& ref, const char* name) { ref.setLabel(name); }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] { return std::make_shared<T>(); };
    TypeInfo& stored = *info;
    byName_[name] = std::move(info);
    byType_[typeid(T)] = &stored;
    return TypeBuilder<T>(stored);
  }
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo& of() const {
    if (const TypeInfo* info = find(typeid(T))) return *info;
    throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
  }

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
