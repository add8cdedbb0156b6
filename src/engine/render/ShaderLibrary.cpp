// Loading shader sources from content and caching the programs by name and variant.
// Depends on Shader.
#include "engine/render/ShaderLibrary.hpp"

#include <fstream>
#include <iterator>

namespace engine::gfx {

namespace {

// Reads a shader's two stage files, inserts any defines and caches the resulting deferred Shader,
// so each name and variant is loaded once. find() goes through findDeferred() and then forces the
// compile, so both hand out the same object.
bool readFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// The defines go after "#version", which must stay first; "#line" keeps the compiler's line
// numbers those of the file.
std::string withDefines(const std::string& source, const std::vector<std::string>& defines) {
  // Source that does not begin with "#version" comes back unchanged, without the defines.
  if (defines.empty()) return source;
  const auto firstLineEnd = source.find('\n');
  if (firstLineEnd == std::string::npos || source.rfind("#version", 0) != 0) return source;
  std::string out = source.substr(0, firstLineEnd + 1);
  for (const std::string& d : defines) out += "#define " + d + "\n";
  out += "#line 2\n";
  out += source.substr(firstLineEnd + 1);
  return out;
}

}  // namespace

ShaderLibrary::ShaderLibrary(std::string contentDir) : dir_(std::move(contentDir) + "/shaders") {}

std::shared_ptr<Shader> ShaderLibrary::find(const std::string& name, std::string* error) {
  auto shader = findDeferred(name, error);
  // A null shader means a missing file or bad name, already reported by findDeferred().
  if (shader && !shader->ready()) {
    if (error) *error = shader->compileError();
    return nullptr;
  }
  return shader;
}

std::shared_ptr<Shader> ShaderLibrary::findDeferred(const std::string& name, std::string* error,
                                                    const std::vector<std::string>& defines) {
  std::string key = name;
  // "Standard" with defines A and B is cached as "Standard+A+B"; the order counts, so B and A make
  // a second entry.
  for (const std::string& d : defines) key += "+" + d;
  auto it = cache_.find(key);
  // Failed loads are stored as well, with a null shader and their message, so the files are not
  // looked for again.
  if (it == cache_.end()) it = cache_.emplace(key, load(name, defines)).first;
  if (error) *error = it->second.error;
  return it->second.shader;
}

void ShaderLibrary::compileAll() {
  for (const auto& [key, entry] : cache_) {
    // Entries whose files were not found hold no shader.
    if (entry.shader) entry.shader->ready();
  }
}

ShaderLibrary::Entry ShaderLibrary::load(const std::string& name, const std::vector<std::string>& defines) const {
  Entry entry;
  // Names are paths below dir_: "fx/Blur" passes, while "/Blur" and "../Blur" are refused before
  // any file is opened.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
    entry.error = "shader \"" + name + "\": not a shader name";
    return entry;
  }
  const std::string vertexPath = dir_ + "/" + name + ".vert";
  const std::string fragmentPath = dir_ + "/" + name + ".frag";
  std::string vertex, fragment;
  if (!readFile(vertexPath, vertex)) {
    entry.error = vertexPath + ": shader \"" + name + "\" not found";
  } else if (!readFile(fragmentPath, fragment)) {
    entry.error = fragmentPath + ": shader \"" + name + "\" not found";
  } else {
    entry.shader = Shader::deferred(name, withDefines(vertex, defines), withDefines(fragment, defines),
                                    vertexPath, fragmentPath);
  }
  return entry;
}

}  // namespace engine::gfx
