// The reachability grid as a picture, for a level designer's eye. Depends on Reachability, stb.
#pragma once
#include <string>

#include "levels/Reachability.hpp"

namespace levels {

// Seen from above with +z up, as a camera looking down shows it; 4 pixels a cell. Reached ground
// light, unreached ground dark, bodies grey, out-of-bounds red; the start blue, bays yellow,
// checkpoints green, respawn points cyan, the finish white, cash spawn points gold.
bool writeMap(const ReachGrid& grid, const std::string& pngPath, std::string& error);

}  // namespace levels
