// Low-poly models as data: a list of primitive parts merged into one vertex-coloured mesh.
// Depends on Primitives, MeshData and nlohmann-json.
//
// {"parts": [{"name": "body", "shape": "roundedBox", "size": [1.8, 0.7, 4.2], "radius": 0.15,
//             "position": [0, 0.6, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//             "color": [0.9, 0.2, 0.1]}, ...]}
// Shapes and their fields: box {size}, roundedBox {size, radius, segments=4},
// cylinder/cone {radius, height, segments=16}, sphere {radius, rings=8, segments=16},
// plane {width, depth}. Rotation is Euler degrees applied Z, then X, then Y. Scale is a number or
// [x, y, z]. Colour is [r, g, b(, a)] in 0..1 or "#rrggbb(aa)". Unknown fields are errors.
#pragma once

#include "engine/render/MeshData.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine::gfx {

// On failure: nullopt and an error naming the part (index and name) and the field.
std::optional<MeshData> buildModel(const nlohmann::json& model, std::string& error);
std::optional<MeshData> buildModelFromText(std::string_view json, std::string& error);
// Errors start with the file's path.
std::optional<MeshData> loadModel(const std::string& path, std::string& error);

}  // namespace engine::gfx
