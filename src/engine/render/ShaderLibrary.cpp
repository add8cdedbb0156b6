// Loading shader sources from content and caching the compiled programs by name.
// Depends on Shader.
#include "engine/render/ShaderLibrary.hpp"

#include <fstream>
#include <sstream>

namespace engine::gfx {

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

ShaderLibrary::ShaderLibrary(std::string contentDir) : dir_(std::move(contentDir) + "/shaders") {}

std::shared_ptr<Shader> ShaderLibrary::find(const std::string& name, std::string* error) {
  auto it = cache_.find(name);
  if (it == cache_.end()) it = cache_.emplace(name, load(name)).first;
  if (error) *error = it->second.error;
  return it->second.shader;
}

ShaderLibrary::Entry ShaderLibrary::load(const std::string& name) const {
  Entry entry;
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
    entry.shader = Shader::compile(name, vertex, fragment, vertexPath, fragmentPath, entry.error);
  }
  return entry;
}

}  // namespace engine::gfx
