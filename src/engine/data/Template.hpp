// Templates: object trees kept as checked file data and copied into scenes on demand.
#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Runtime;

struct Template {
  std::string name;  // the copy is named after it with "(Clone)"; may be renamed at run time
  std::string file;
  // The checked file as compact text, parsed again for each copy: a parsed tree holds several
  // times the memory of its text, and a scene names many templates (all thirty levels) but
  // copies few.
  std::string text;
  nlohmann::json data() const;
};

class TemplateLibrary {
 public:
  explicit TemplateLibrary(Runtime& runtime) : runtime_(runtime) {}
  // Loads "<content>/templates/<name>.json" once and checks it by a trial build;
  // throws LoadError naming the file and place.
  std::shared_ptr<Template> get(const std::string& name);

 private:
  Runtime& runtime_;
  std::map<std::string, std::shared_ptr<Template>> loaded_;
};

}  // namespace engine
