// Reads and checks model part lists, builds each primitive and merges them.
// Depends on nlohmann-json, glm, Primitives.
#include "engine/render/ModelBuilder.hpp"

#include "engine/data/JsonText.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/render/Primitives.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::gfx {

namespace {

using nlohmann::json;

// Thrown only inside this file and turned into the caller's error string.
struct PartError {
  // The JSON key at fault; buildModel puts it and the part's label in front of the message.
  std::string field;
  std::string message;
};

// Reads typed fields of one part and notes each name asked for, which lets checkAllRead find the
// names nobody asked for. A bad value throws PartError. It holds a reference to the JSON, so the
// part must outlive the reader.
class PartReader {
 public:
  explicit PartReader(const json& part) : part_(part) {}

  // Passing nullopt makes the field required. A fallback is returned as it is, without the sign
  // check.
  float number(const char* field, std::optional<float> fallback, bool positive) {
    const json* value = take(field);
    if (!value) {
      if (fallback) return *fallback;
      throw PartError{field, "is missing"};
    }
    if (!value->is_number()) throw PartError{field, "must be a number, got " + value->dump()};
    const float x = finite(*value, field);
    // The test is on the converted float, so a value such as 1e-60, which rounds to zero, is
    // refused too.
    if (positive && x <= 0.0f) throw PartError{field, "must be a positive number, got " + value->dump()};
    return x;
  }

  int count(const char* field, int fallback, int least, int most) {
    const json* value = take(field);
    if (!value) return fallback;
    // The type test comes first because get throws a library exception on a string, which
    // buildModel does not catch. Comparing as long long refuses 4294967300 before narrowing could
    // turn it into 4. A value written 16.0 is a float in JSON and is refused.
    if (!value->is_number_integer() || value->get<long long>() < least ||
        value->get<long long>() > most) {
      throw PartError{field, "must be a whole number from " + std::to_string(least) + " to " +
                                 std::to_string(most) + ", got " + value->dump()};
    }
    return value->get<int>();
  }

  glm::vec3 vec3(const char* field, std::optional<glm::vec3> fallback, bool allowScalar = false) {
    const json* value = take(field);
    if (!value) {
      if (fallback) return *fallback;
      throw PartError{field, "is missing"};
    }
    // A single number fills all three axes: 2 gives (2, 2, 2).
    if (allowScalar && value->is_number()) return glm::vec3(finite(*value, field));
    if (!value->is_array() || value->size() != 3) {
      throw PartError{field, std::string("must be [x, y, z]") + (allowScalar ? " or a number" : "") +
                                 ", got " + value->dump()};
    }
    return {finite((*value)[0], field), finite((*value)[1], field), finite((*value)[2], field)};
  }

  glm::vec4 color(const char* field) {
    const json* value = take(field);
    if (!value) return glm::vec4(1.0f);
    if (value->is_string()) return hexColor(value->get<std::string>(), field);
    if (!value->is_array() || value->size() < 3 || value->size() > 4) {
      throw PartError{field, "must be [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + value->dump()};
    }
    // Starting from ones leaves alpha at 1 when the array has only three components.
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < value->size(); ++i) {
      c[static_cast<int>(i)] = finite((*value)[i], field);
      if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f) {
        throw PartError{field, "components must lie in 0..1, got " + value->dump()};
      }
    }
    return c;
  }

  std::string text(const char* field) {
    const json* value = take(field);
    if (!value) throw PartError{field, "is missing"};
    if (!value->is_string()) throw PartError{field, "must be a string, got " + value->dump()};
    return value->get<std::string>();
  }

  // Every field must have been read: a misspelt one would otherwise vanish silently.
  void checkAllRead() const {
    for (const auto& item : part_.items()) {
      bool known = false;
      for (const std::string& f : read_) known = known || f == item.key();
      if (!known) throw PartError{item.key(), "is not a field of this shape"};
    }
  }

 private:
  const json* take(const char* field) {
    // The name is noted even when the field is absent. The pointer returned refers into the part
    // itself.
    read_.emplace_back(field);
    const auto it = part_.find(field);
    return it == part_.end() ? nullptr : &*it;
  }

  // Models are metres and degrees: anything past a million is a typo, and would not fit a float.
  static float finite(const json& v, const char* field) {
    if (!v.is_number()) throw PartError{field, "holds " + v.dump() + " where a number belongs"};
    const auto x = v.get<double>();
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well.
    if (!(std::abs(x) <= 1e6)) throw PartError{field, "holds " + v.dump() + ", out of range"};
    return static_cast<float>(x);
  }

  static glm::vec4 hexColor(const std::string& s, const char* field) {
    // Checking the length and digits first means stoi below sees exactly two hex digits each time
    // and cannot throw.
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) throw PartError{field, "must be \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\""};
    glm::vec4 c(1.0f);
    // Each step reads two digits after the hash: "#ff8000" gives 255, 128 and 0, so about (1,
    // 0.502, 0), and alpha keeps its 1. Nine characters allow a fourth step, which sets alpha.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      c[static_cast<int>(i)] = static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
    }
    return c;
  }

  const json& part_;
  std::vector<std::string> read_;
};

// Only the fields of the chosen shape are read here, so a "radius" on a box is later refused by
// checkAllRead. A new shape must read all its fields through the reader for the same reason.
MeshData buildShape(PartReader& r, const std::string& shape) {
  // The sign of a size is not checked, and box takes absolute values: [-2, 1, 1] builds the same
  // box as [2, 1, 1].
  if (shape == "box") return primitives::box(r.vec3("size", std::nullopt));
  if (shape == "roundedBox") {
    const glm::vec3 size = r.vec3("size", std::nullopt);
    return primitives::roundedBox(size, r.number("radius", std::nullopt, true),
                                  r.count("segments", 4, 1, 64));
  }
  if (shape == "cylinder" || shape == "cone") {
    const float radius = r.number("radius", std::nullopt, true);
    const float height = r.number("height", std::nullopt, true);
    const int segments = r.count("segments", 16, 3, 256);
    return shape == "cylinder" ? primitives::cylinder(radius, height, segments)
                               : primitives::cone(radius, height, segments);
  }
  if (shape == "sphere") {
    const float radius = r.number("radius", std::nullopt, true);
    const int rings = r.count("rings", 8, 2, 128);
    return primitives::sphere(radius, rings, r.count("segments", 16, 3, 256));
  }
  if (shape == "plane") {
    const float width = r.number("width", std::nullopt, true);
    return primitives::plane(width, r.number("depth", std::nullopt, true));
  }
  throw PartError{"shape", "\"" + shape +
                               "\" is not one of box, roundedBox, cylinder, cone, sphere, plane"};
}

// Each glm call multiplies on the right, so the last one written acts on a vertex first: scale,
// then the rotations, then the move. With scale 2, rotation [0, 90, 0] and position [0, 1, 0], the
// point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (0, 1, -2).
glm::mat4 partTransform(PartReader& r) {
  const glm::vec3 position = r.vec3("position", glm::vec3(0.0f));
  const glm::vec3 rotation = glm::radians(r.vec3("rotation", glm::vec3(0.0f)));
  const glm::vec3 scale = r.vec3("scale", glm::vec3(1.0f), true);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, rotation.y, {0, 1, 0});
  m = glm::rotate(m, rotation.x, {1, 0, 0});
  m = glm::rotate(m, rotation.z, {0, 0, 1});
  return glm::scale(m, scale);
}

}  // namespace

// A single bad part discards the whole model. On success the error string is left untouched, so
// callers must test the returned optional and not the string.
std::optional<MeshData> buildModel(const json& model, std::string& error) {
  // The contains test must come first: indexing a const json object with a missing key is
  // undefined.
  const json* parts = model.is_object() && model.contains("parts") ? &model["parts"] : nullptr;
  if (!parts || !parts->is_array()) {
    error = "model: expected an object with \"parts\", an array of parts";
    return std::nullopt;
  }
  MeshData merged;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const json& part = (*parts)[i];
    std::string label = "part " + std::to_string(i);
    if (part.is_object() && part.contains("name") && part["name"].is_string()) {
      label += " (\"" + part["name"].get<std::string>() + "\")";
    }
    if (!part.is_object()) {
      error = "model " + label + ": expected an object, got " + part.dump();
      return std::nullopt;
    }
    try {
      PartReader reader(part);
      // The label already has the name; this read marks the field as known and refuses a name that
      // is not a string.
      if (part.contains("name")) reader.text("name");
      const MeshData shape = buildShape(reader, reader.text("shape"));
      const glm::mat4 transform = partTransform(reader);
      const glm::vec4 color = reader.color("color");
      // Has to follow every read above, or valid fields such as "color" would be reported as
      // unknown.
      reader.checkAllRead();
      merged.append(shape, transform, color);
    } catch (const PartError& e) {
      error = "model " + label + " field \"" + e.field + "\": " + e.message;
      return std::nullopt;
    }
  }
  // An empty parts array skips the loop and is caught here.
  if (merged.positions.empty()) {
    error = "model: no parts";
    return std::nullopt;
  }
  return merged;
}

std::optional<MeshData> buildModelFromText(std::string_view text, std::string& error) {
  json model;
  try {
    model = engine::parseJson(std::string(text), "model");  // bounded depth: errors quote parts back
  } catch (const engine::LoadError& e) {
    error = e.what();
    return std::nullopt;
  }
  return buildModel(model, error);
}

std::optional<MeshData> loadModel(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  auto mesh = buildModelFromText(text.str(), error);
  // The path goes in front of the message already set by the parser or by buildModel.
  if (!mesh) error = path + ": " + error;
  return mesh;
}

}  // namespace engine::gfx
