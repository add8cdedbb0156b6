// Turns the object trees of scene and template files into scene objects, with their
// components created by type name and their fields filled. Nothing wakes here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/LoadContext.hpp"

namespace engine {

class GameObject;

// Builds one object (and its children) from its description at the context's current place.
std::shared_ptr<GameObject> buildObject(const nlohmann::json& spec, LoadContext& ctx);

// Builds the top-level objects of a file from the array at "/objects" and resolves references.
std::vector<std::shared_ptr<GameObject>> buildObjects(const nlohmann::json& file, LoadContext& ctx);

// Reads and parses a JSON file through parseJson; a fault names the file, line and column.
// Content files are small: anything larger is refused before it is read.
constexpr std::uintmax_t maxJsonFileBytes = 16u << 20;
nlohmann::json readJsonFile(const std::string& path);

}  // namespace engine
