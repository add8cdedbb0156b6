// The one way the game turns JSON text into values: scenes, templates, the build order,
// materials, sprites, models and sound recipes. Every fault of the text itself (bad syntax, a
// number no double holds, nesting past the limit) is refused with the file, line and column.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any file of ours (the driving scene nests 14 levels); far below what would
// overflow a stack in the recursive readers, copies and error texts that walk a value.
constexpr int maxJsonDepth = 100;

// Throws LoadError "<origin>: line L, column C: ..." for text that is not acceptable JSON.
nlohmann::json parseJson(const std::string& text, const std::string& origin);

// A number that a float holds (finite, within its range), or an integer that an int holds;
// false for anything else, so that no conversion is ever out of range.
bool fitsFloat(const nlohmann::json& v, float& out);
bool fitsInt(const nlohmann::json& v, int& out);

}  // namespace engine
