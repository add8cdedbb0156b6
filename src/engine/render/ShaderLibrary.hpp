// Shaders found by name in <content>/shaders/<name>.vert + .frag, cached by name and variant.
// Depends on Shader; needs a live GraphicsContext.
#pragma once

#include "engine/render/Shader.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gfx {

class ShaderLibrary {
 public:
  explicit ShaderLibrary(std::string contentDir);

  // Compiled now. nullptr when the files are missing or do not compile; `error` then names the
  // file and holds the compiler's log. Failures are remembered too, so a broken shader costs one try.
  std::shared_ptr<Shader> find(const std::string& name, std::string* error = nullptr);
  // Read now and compiled when first drawn with (Shader::ready()); nullptr only for missing files.
  // `defines` are set before the first line of both stages: one program for each path a shader
  // has, since this driver runs every branch of a shader for every pixel.
  std::shared_ptr<Shader> findDeferred(const std::string& name, std::string* error = nullptr,
                                       const std::vector<std::string>& defines = {});
  // Compiles every shader read so far that is not compiled yet (failures stay in their
  // compileError()). Done once before the first scene, it lets the driver's compiler go before
  // the scene, its meshes and its clips take their memory: the peak then holds one, not both.
  void compileAll();
  const std::string& shaderDir() const { return dir_; }

 private:
  struct Entry {
    std::shared_ptr<Shader> shader;
    std::string error;
  };
  Entry load(const std::string& name, const std::vector<std::string>& defines) const;

  std::string dir_;
  std::unordered_map<std::string, Entry> cache_;
};

}  // namespace engine::gfx
