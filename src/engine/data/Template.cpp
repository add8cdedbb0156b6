#include "engine/data/Template.hpp"

#include <utility>

#include "engine/core/Runtime.hpp"
#include "engine/data/ContentName.hpp"
#include "engine/data/ObjectBuilder.hpp"

namespace engine {

nlohmann::json Template::data() const { return nlohmann::json::parse(text); }

std::shared_ptr<Template> TemplateLibrary::get(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  if (!isContentName(name)) throw LoadError("'" + name + "' is not a template name (a path inside templates/)");
  auto tmpl = std::make_shared<Template>();
  tmpl->file = runtime_.contentPath("templates/" + name + ".json");
  const nlohmann::json root = readJsonFile(tmpl->file);
  LoadContext ctx(runtime_, *this, tmpl->file, name);  // a copy of itself inside is refused
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array() || root["objects"].size() != 1) {
    ctx.fail("expected {\"objects\": [one object]}");
  }
  const auto& spec = root["objects"][0];
  const auto rootName = spec.is_object() ? spec.find("name") : spec.end();
  tmpl->name = rootName != spec.end() && rootName->is_string() ? rootName->get<std::string>() : name;
  tmpl->text = root.dump();
  loaded_[name] = tmpl;  // before the trial build, so templates that name each other terminate
  try {
    buildObjects(root, ctx);  // the trial build refuses a bad file now, not at first use
  } catch (...) {
    loaded_.erase(name);
    throw;
  }
  return tmpl;
}

}  // namespace engine
