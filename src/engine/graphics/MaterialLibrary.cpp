/*
 * Reads named materials from a JSON file and hands them out as shared objects. Loading keeps only
 * the shader's name, so it works without a GL context; binding later looks up each name and sets
 * the shader on the same material, which everyone already holding it sees. Binding therefore has
 * to come after loading.
 */
#include "engine/graphics/MaterialLibrary.hpp"

#include "engine/data/JsonText.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/data/ObjectBuilder.hpp"

namespace engine {

void MaterialLibrary::load(const std::string& path) {
  const auto data = readJsonFile(path);
  // Throws, so the checks below need no return after it. The message carries the path to the
  // fault, such as "/Road/params/tint".
  auto refuse = [&](const std::string& where, const std::string& expected) {
    throw LoadError(path + ": /" + where + ": " + expected);
  };
  if (!data.is_object()) refuse("", "expected an object of materials by name");
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (!it->is_object()) refuse(it.key(), "expected {\"shader\": name, \"params\": {...}}");
    Entry entry{std::make_shared<gfx::Material>(), ""};
    for (auto f = it->begin(); f != it->end(); ++f) {
      const std::string where = it.key() + "/" + f.key();
      if (f.key() == "shader") {
        if (!f->is_string()) refuse(where, "expected a shader name");
        entry.shader = f->get<std::string>();
      } else if (f.key() == "params") {
        if (!f->is_object()) refuse(where, "expected an object of parameters");
        for (auto p = f->begin(); p != f->end(); ++p) {
          const auto& v = *p;
          float number = 0.0f;
          if (v.is_number()) {
            if (!fitsFloat(v, number)) refuse(where + "/" + p.key(), "number out of range for a float");
            entry.material->setFloat(p.key(), number);
          } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Starting from ones gives a three-number colour full alpha: [0.2, 0.4, 0.6] becomes
            // (0.2, 0.4, 0.6, 1).
            glm::vec4 c(1.0f);
            for (std::size_t i = 0; i < v.size(); ++i) {
              if (!fitsFloat(v[i], c[static_cast<int>(i)])) refuse(where + "/" + p.key(), "expected numbers a float holds");
            }
            entry.material->setVector(p.key(), c);
          } else {
            refuse(where + "/" + p.key(), "expected a number or a colour [r, g, b, a]");
          }
        }
      } else {
        // Unknown keys are refused so that a misspelt one is noticed.
        refuse(where, "unknown material key '" + f.key() + "'");
      }
    }
    // Stored only once the entry has been read in full. A name loaded again gets a new material,
    // while earlier holders keep the old one.
    materials_[it.key()] = std::move(entry);
  }
}

std::shared_ptr<gfx::Material> MaterialLibrary::find(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.material;
}

void MaterialLibrary::bindShaders(const std::function<std::shared_ptr<gfx::Shader>(const std::string&)>& find) {
  for (auto& [name, entry] : materials_) {
    if (!entry.shader.empty()) entry.material->setShader(find(entry.shader));
  }
}

}  // namespace engine
