// Every screen at every shape: the layout script walks the menus, the shops, the driving scene
// with each of its panels and the full-screen ads, and checks each with expect-layout.
#include <ostream>

#include <gtest/gtest.h>

#include "game/GameRun.hpp"
#include "support/TempDir.hpp"

using testing_support::runGame;
using testing_support::TempDir;

namespace {

struct Shape {
  const char* name;
  const char* size;  // a quarter of the pixels of the real screen: the layout is in reference units
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.size; }

class ScreenLayout : public testing::TestWithParam<Shape> {};

TEST_P(ScreenLayout, EveryScreenAndPanelLaysOutWithoutOverlapsOrCutOffs) {
  TempDir data;
  auto run = runGame("layout_every_screen.txt", data.str(), std::string("--size ") + GetParam().size);
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         testing::Values(Shape{"FourToThree_1024x768", "256x192"}, Shape{"HD_1280x720", "320x180"},
                                         Shape{"FullHD_1920x1080", "480x270"}, Shape{"Phone_2340x1080", "585x270"},
                                         Shape{"UltraWide_2560x1080", "640x270"}, Shape{"Portrait_720x1280", "180x320"}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
