// Shared material assets named in "<content>/materials.json": a shader name and parameters.
// Materials live on the CPU side, so scenes and tests use them with or without drawing.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Material.hpp"

namespace engine {

class MaterialLibrary {
 public:
  // Throws LoadError naming the file and the material for a bad entry.
  void load(const std::string& path);
  // The shared asset, or nullptr; changing it changes every renderer that shares it.
  std::shared_ptr<gfx::Material> find(const std::string& name) const;
  // Gives every material that names a shader its shader, once a GL context exists.
  void bindShaders(const std::function<std::shared_ptr<gfx::Shader>(const std::string&)>& find);

 private:
  struct Entry {
    std::shared_ptr<gfx::Material> material;
    std::string shader;
  };
  std::map<std::string, Entry> materials_;
};

}  // namespace engine
