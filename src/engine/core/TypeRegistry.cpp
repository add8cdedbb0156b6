/*
 * Finds component types by name or C++ type, and their fields and handlers by name; a miss gives
 * null.
 */
#include "engine/core/TypeRegistry.hpp"

#include "engine/data/LoadContext.hpp"

namespace engine {

// Declared [[noreturn]], so `fail` must not come back: returning from here would be undefined
// behaviour.
void refuseField(const LoadContext& ctx, const std::string& expected) { ctx.fail(expected); }

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
  // Scans in the order of registration, so the first of two equal names wins.
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const HandlerInfo* TypeInfo::handler(const std::string& handlerName) const {
  for (const auto& h : handlers) {
    if (h.name == handlerName) return &h;
  }
  return nullptr;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  // A borrowed pointer: `byName_` owns the TypeInfo.
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
