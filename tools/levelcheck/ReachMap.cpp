// Paints the reachability grid into an RGB picture. Depends on Reachability and stb_image_write.
#include "ReachMap.hpp"

#include <array>
#include <cstdint>

#include <stb_image_write.h>

namespace levels {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr int pixelsPerCell = 4;

// The kind is tested before the reached flag, so a solid or out-of-bounds cell keeps its own
// colour whatever that flag says.
Rgb colourOf(const ReachGrid& grid, std::size_t cell) {
  if (grid.kind[cell] == ReachGrid::Solid) return {110, 110, 118};
  if (grid.kind[cell] == ReachGrid::OutOfBounds) return {170, 60, 50};
  return grid.reached[cell] ? Rgb{226, 226, 214} : Rgb{40, 60, 40};
}

Rgb colourOf(char what) {
  switch (what) {
    case 'B': return {250, 200, 30};
    case 'L': return {40, 200, 70};
    case 'R': return {40, 200, 220};
    case 'F': return {255, 255, 255};
    default: return {220, 160, 20};
  }
}

}  // namespace

bool writeMap(const ReachGrid& grid, const std::string& pngPath, std::string& error) {
  const int w = grid.width * pixelsPerCell, h = grid.depth * pixelsPerCell;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  // Paints one cell's square, widened by `grow` pixels on each side: 0 fills exactly 4 by 4, 2
  // gives 8 by 8.
  const auto put = [&](int cellX, int cellZ, const Rgb& c, int grow) {
    for (int dz = -grow; dz < pixelsPerCell + grow; ++dz) {
      for (int dx = -grow; dx < pixelsPerCell + grow; ++dx) {
        // As seen from above with +z up the picture: +x then runs to the left.
        const int px = (grid.width - 1 - cellX) * pixelsPerCell + dx;
        // Row 0 of the picture is its top, so the highest z comes first: with depth 10, cellZ 9
        // starts at py 0 and cellZ 0 at py 36.
        const int py = (grid.depth - 1 - cellZ) * pixelsPerCell + dz;
        // A widened mark on a border cell reaches past the picture; unclipped, it would wrap into
        // a neighbouring row or write outside the buffer.
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 3;
        for (int i = 0; i < 3; ++i) rgb[at + static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)];
      }
    }
  };
  // Ground goes first, because later paint overwrites it and the marks must stay visible.
  for (int z = 0; z < grid.depth; ++z) {
    for (int x = 0; x < grid.width; ++x) {
      put(x, z, colourOf(grid, static_cast<std::size_t>(z * grid.width + x)), 0);
    }
  }
  const auto spot = [&](const glm::vec3& p, const Rgb& c) {
    const int cell = grid.cellOf(p.x, p.z);
    // A negative cell is skipped. Others unpack row by row: at width 10, cell 37 is x 7, z 3.
    if (cell >= 0) put(cell % grid.width, cell / grid.width, c, 2);
  };
  for (const auto& t : grid.targets) spot(t.point, colourOf(t.what));
  // Painted last, so the start stays on top where a target's mark overlaps it.
  spot(grid.start, {40, 90, 230});
  if (!stbi_write_png(pngPath.c_str(), w, h, 3, rgb.data(), w * 3)) {
    error = pngPath + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace levels
