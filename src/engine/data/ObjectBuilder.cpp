/*
 * Reads scene and template files and builds their objects depth first. buildObjects checks the
 * outer form and calls buildObject for each root, which makes a new object or copies a template,
 * then applies the description's own keys, components and children on top. The context passed
 * along carries the place for error messages, the object depth and the references still waiting.
 * buildObjects resolves those last, separately for each file or template copy, and a refused key
 * or value ends the build with a LoadError.
 */
#include "engine/data/ObjectBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/data/JsonText.hpp"
#include "engine/data/Template.hpp"

namespace engine {
namespace {

// Must name each key that buildObject reads; one left out here would be refused as unknown.
const char* const objectKeys[] = {"name", "tag", "active", "position", "rotation", "scale",
                                  "components", "children", "template"};

void checkKeys(const nlohmann::json& spec, LoadContext& ctx) {
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    bool known = false;
    for (const char* key : objectKeys) known = known || it.key() == key;
    if (!known) ctx.fail("unknown object key '" + it.key() + "'");
  }
}

// `fallback` is a copy, overwritten in place as three floats in a row starting at x; without the
// key it comes back unchanged.
glm::vec3 readVec3(const nlohmann::json& spec, const char* key, glm::vec3 fallback, LoadContext& ctx) {
  if (!spec.contains(key)) return fallback;
  LoadContext::Scope scope(ctx, key);
  readFloats<3>(spec[key], &fallback.x, ctx);
  return fallback;
}

// Looks up the type by name, fills a new component from the remaining keys and only then gives it
// to the object. "enabled" is handled here for every component type, so it is not looked up among
// the type's fields.
void buildComponent(GameObject& object, const nlohmann::json& spec, LoadContext& ctx) {
  if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
    ctx.fail("expected a component {\"type\": name, fields...}");
  }
  const std::string typeName = spec["type"].get<std::string>();
  const TypeInfo* type = ctx.runtime().types().find(typeName);
  if (!type) {
    LoadContext::Scope scope(ctx, "type");
    ctx.fail("unknown component type '" + typeName + "'");
  }
  auto component = type->create();
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    if (it.key() == "type") continue;
    LoadContext::Scope scope(ctx, it.key());
    if (it.key() == "enabled") {
      if (!it->is_boolean()) ctx.fail("expected true or false");
      component->setEnabled(it->get<bool>());
      continue;
    }
    const FieldInfo* field = type->field(it.key());
    if (!field) ctx.fail("unknown field '" + it.key() + "' of component " + typeName);
    // Turns the library's own exceptions into a LoadError with the field's place. A LoadError
    // thrown by the reader is not a JSON exception and passes through as it is.
    try {
      field->read(*component, *it, ctx);
    } catch (const nlohmann::json::exception& e) {  // a reader that took a value for granted
      ctx.fail(std::string("unexpected value (") + e.what() + ")");
    }
  }
  object.addComponent(std::move(component), *type);
}

}  // namespace

std::shared_ptr<GameObject> buildObject(const nlohmann::json& spec, LoadContext& ctx) {
  if (!spec.is_object()) ctx.fail("expected an object description");
  // Taken before any template or child is built, so each recursion counts. The context of a
  // template copy starts from this depth, so the limit holds across templates.
  LoadContext::Level level(ctx);
  checkKeys(spec, ctx);
  std::shared_ptr<GameObject> object;
  if (spec.contains("template")) {
    LoadContext::Scope scope(ctx, "template");
    if (!spec["template"].is_string()) ctx.fail("expected a template name");
    const std::string name = spec["template"].get<std::string>();
    std::string chain;
    // Checked before loading: if a copies b and b names a, the chain is "a > b" and the message
    // ends in "(a > b > a)".
    if (ctx.expanding(name, chain)) ctx.fail("template '" + name + "' would contain itself (" + chain + " > " + name + ")");
    auto tmpl = loadTemplate(name, ctx);
    // A context of its own makes errors name the template's file, and makes the template's
    // references resolve inside its own copy. TemplateLibrary::get refuses a file without exactly
    // one object, so front() is the whole template.
    LoadContext inner(ctx, name, tmpl->file);
    object = buildObjects(tmpl->data(), inner).front();
  } else {
    if (!spec.contains("name") || !spec["name"].is_string()) {
      ctx.fail("expected \"name\" as a text");
    }
    object = std::make_shared<GameObject>(ctx.runtime(), spec["name"].get<std::string>());
  }
  if (spec.contains("name")) {
    LoadContext::Scope scope(ctx, "name");
    if (!spec["name"].is_string()) ctx.fail("expected a text");
    object->setName(spec["name"].get<std::string>());
  }
  if (spec.contains("tag")) {
    LoadContext::Scope scope(ctx, "tag");
    if (!spec["tag"].is_string()) ctx.fail("expected a text");
    object->setTag(spec["tag"].get<std::string>());
  }
  if (spec.contains("active")) {
    LoadContext::Scope scope(ctx, "active");
    if (!spec["active"].is_boolean()) ctx.fail("expected true or false");
    object->setActive(spec["active"].get<bool>());  // not attached yet: nothing wakes
  }
  // The object's present value is the fallback, so a template copy keeps its own position where
  // the description gives none; scale works the same way.
  object->localPosition = readVec3(spec, "position", object->localPosition, ctx);
  // Angles in degrees about x, y and z. The key is tested here because the zero fallback would
  // otherwise wipe out a template's rotation.
  if (spec.contains("rotation")) {
    object->localRotation = glm::quat(glm::radians(readVec3(spec, "rotation", glm::vec3(0.0f), ctx)));
  }
  object->localScale = readVec3(spec, "scale", object->localScale, ctx);
  if (spec.contains("components")) {
    LoadContext::Scope scope(ctx, "components");
    if (!spec["components"].is_array()) ctx.fail("expected an array of components");
    // Each entry makes a new component, so on a template copy these come in addition and do not
    // change fields of the template's components.
    for (std::size_t i = 0; i < spec["components"].size(); ++i) {
      LoadContext::Scope item(ctx, i);
      buildComponent(*object, spec["components"][i], ctx);
    }
  }
  if (spec.contains("children")) {
    LoadContext::Scope scope(ctx, "children");
    if (!spec["children"].is_array()) ctx.fail("expected an array of objects");
    for (std::size_t i = 0; i < spec["children"].size(); ++i) {
      LoadContext::Scope item(ctx, i);
      buildObject(spec["children"][i], ctx)->setParent(object.get(), false);  // file values are local
    }
  }
  return object;
}

std::vector<std::shared_ptr<GameObject>> buildObjects(const nlohmann::json& file, LoadContext& ctx) {
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
    ctx.fail("expected {\"objects\": [...]}");
  }
  for (auto it = file.begin(); it != file.end(); ++it) {
    if (it.key() != "objects") ctx.fail("unknown key '" + it.key() + "'");
  }
  std::vector<std::shared_ptr<GameObject>> roots;
  {
    LoadContext::Scope scope(ctx, "objects");
    for (std::size_t i = 0; i < file["objects"].size(); ++i) {
      LoadContext::Scope item(ctx, i);
      roots.push_back(buildObject(file["objects"][i], ctx));
    }
  }
  // Must follow the block above: resolve empties the place, and a Scope still open would then
  // remove a segment from an empty list.
  ctx.resolve(roots);
  return roots;
}

nlohmann::json readJsonFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) throw LoadError(path + ": cannot be read (no such file)");
  if (!std::filesystem::is_regular_file(status)) throw LoadError(path + ": cannot be read (not a file)");
  const auto size = std::filesystem::file_size(path, ec);
  // The limit is 16777216 bytes, and a file of exactly that size is still accepted.
  if (!ec && size > maxJsonFileBytes) {
    throw LoadError(path + ": larger than " + std::to_string(maxJsonFileBytes >> 20) + " MiB");
  }
  // Binary mode avoids newline translation, so the byte positions used for error lines match the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return parseJson(text.str(), path);
}

}  // namespace engine
