// Storage and loader for the GL ES 3.0 entry points listed in GlFunctions.hpp.
// Depends on a loader from SDL or EGL handed in by GraphicsContext.
#include "engine/render/GlFunctions.hpp"

namespace engine::gfx::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool loadFunctions(ProcLoader loader, std::string& error) {
  std::string missing;
#define ENGINE_GL_LOAD(type, name)                               \
  name = reinterpret_cast<type>(loader(#name));                  \
  if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
  ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
  if (missing.empty()) return true;
  error = "GL entry points missing: " + missing;
  return false;
}

}  // namespace engine::gfx::gl
