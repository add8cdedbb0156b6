// The menu's settings panel, as a player uses it, through the real game and its pictures.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "GameRun.hpp"
#include "support/TempDir.hpp"

using testing_support::runGame;
using testing_support::TempDir;

namespace {
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};
// A file that cannot be read gives an empty rgb, and freeing the null pointer does nothing. The
// width assertion in the test stops such a picture from being compared.
Picture load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data) p.rgb.assign(data, data + p.width * p.height * 3);
  stbi_image_free(data);
  return p;
}
}  // namespace

TEST(MenuSettings, ShadowButtonsSwitchTheBackdropBetweenShadowedAndVertexLit) {
  TempDir data, shots;
  auto run = runGame("shadow_switch.txt", data.str(), "", shots.str());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  if (run.output.find("drawing is off") != std::string::npos) GTEST_SKIP() << "no GL here";
  const Picture on = load(shots.file("shadows_on.png")), off = load(shots.file("shadows_off.png"));
  // The game is started without a size option here, so this is its default width.
  ASSERT_EQ(on.width, 1280);
  ASSERT_EQ(on.rgb.size(), off.rgb.size());
  std::size_t darker = 0, changed = 0;
  for (std::size_t i = 0; i < on.rgb.size(); i += 3) {
    // Sums of three channels run from 0 to 765, so the margin of 30 used below is about 10 a
    // channel and ignores slight noise.
    const int a = on.rgb[i] + on.rgb[i + 1] + on.rgb[i + 2], b = off.rgb[i] + off.rgb[i + 1] + off.rgb[i + 2];
    if (a + 30 < b) ++darker;
    // Counts differences in both directions, so it includes the darker pixels too; a broad change
    // of the view would push it past half.
    if (std::abs(a - b) > 30) ++changed;
  }
  const std::size_t pixels = on.rgb.size() / 3;
  EXPECT_GT(darker, pixels / 100) << "shadows fall somewhere: those pixels are darker with shadows on";
  EXPECT_LT(changed, pixels / 2) << "the UI and most of the view stay the same";
}
