// 2D drawing read back from the screen: shapes, soft shadows, fills, clipping, text ink
// against measureText, outlines, icon coverage.
// Depends on engine_render and a headless GL context.
#include "RenderTestSupport.hpp"

#include "engine/render/Canvas.hpp"
#include "engine/render/Icons.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Utf8.hpp"

namespace engine::gfx {
namespace {

using test::channelDistance;
using test::gl;

// Draws shapes and text over a plain grey screen, reads the pixels back and compares them with
// colours worked out by hand. Each frame runs in a fixed order: beginOnGrey() renders the
// background and opens the canvas, the test draws, and endAndRead() closes the canvas and fills
// image_. After that at() and ink() look into image_, which keeps the last frame read until the
// next one replaces it. Coordinates are pixels on the shared 320x180 context, with y growing
// downwards.
constexpr glm::vec4 kWhite{1, 1, 1, 1};
// Mid grey leaves room on both sides, so white ink and dark shadows both stand out from it.
const glm::u8vec4 kGrey{128, 128, 128, 255};

class CanvasTest : public ::testing::Test {
 protected:
  // GoogleTest runs this even after SetUp has skipped; expectNoGlError copes by checking for a
  // context first.
  void TearDown() override { test::expectNoGlError(); }

  void SetUp() override {
    // Must come first: it returns from SetUp when there is no context, and the lines below
    // dereference that context.
    REQUIRE_GL();
    renderer_ = std::make_unique<Renderer>(*gl().context, *gl().shaders);
    canvas_ = std::make_unique<Canvas>(*gl().context, *gl().shaders, test::contentDir());
    ASSERT_TRUE(canvas_->ok()) << canvas_->error();
  }

  // A plain grey screen under the 2D layer.
  void beginOnGrey() {
    CameraParams camera;
    // With the gradient on, the background would differ from row to row and could not be compared
    // with one colour.
    camera.skyGradient = false;
    camera.horizonColor = glm::vec4(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);
    renderer_->beginFrame();
    renderer_->setCamera(camera);
    renderer_->render3D();
    canvas_->begin();
  }

  glm::u8vec4 at(int x, int y) const { return image_.at(x, y); }
  void endAndRead() {
    canvas_->end();
    gl().context->readPixels(image_);
  }

  // Bounding box of pixels brighter than the grey background.
  Rect ink() const {
    // The box starts inside out, so a screen without ink gives a negative width: -1 - 320 + 1 =
    // -320. Callers check the width before using the rest.
    int x0 = image_.width, y0 = image_.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image_.height; ++y) {
      for (int x = 0; x < image_.width; ++x) {
        // 192 is about halfway between the grey 128 and white 255, so a smoothed edge pixel counts
        // only when white covers roughly half of it.
        if (image_.at(x, y).r > 192) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
      }
    }
    // The last pixel belongs to the box, hence the + 1: ink in columns 5 to 7 is 3 wide.
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
  }

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Canvas> canvas_;
  Image image_;
};

TEST_F(CanvasTest, RoundedRectCirclesAndRingsLandWhereAsked) {
  beginOnGrey();
  canvas_->drawRoundedRect({20, 20, 100, 60}, 20, kWhite);
  canvas_->drawCircle({200, 50}, 30, {1, 0, 0, 1});
  canvas_->drawRing({270, 130}, 30, 6, {0, 0, 1, 1});
  canvas_->drawRoundedRectOutline({20, 110, 100, 50}, 10, 4, {0, 1, 0, 1});
  endAndRead();
  // Without a clip change between them, all four kinds of shape share one batch.
  EXPECT_EQ(canvas_->stats().drawCalls, 1);
  EXPECT_EQ(at(70, 50), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(at(70, 21), glm::u8vec4(255, 255, 255, 255));  // straight edge reaches the top
  EXPECT_LE(channelDistance(at(22, 22), kGrey), 1);         // the corner is cut round
  EXPECT_LE(channelDistance(at(200, 50), {255, 0, 0, 255}), 1);
  // 23 pixels along both axes is 32.5 from the centre, just past the radius of 30, though still
  // inside the circle's bounding square.
  EXPECT_LE(channelDistance(at(200 + 23, 50 + 23), kGrey), 1);  // outside the radius
  EXPECT_LE(channelDistance(at(270, 130), kGrey), 1);           // a ring is hollow
  EXPECT_LE(channelDistance(at(270 + 27, 130), {0, 0, 255, 255}), 1);
  EXPECT_LE(channelDistance(at(70, 135), kGrey), 1);
  EXPECT_LE(channelDistance(at(70, 111), {0, 255, 0, 255}), 1);
}

TEST_F(CanvasTest, DropShadowIsSoftAndOffset) {
  beginOnGrey();
  DropShadow shadow;
  shadow.offset = {0, 6};
  shadow.blur = 10;
  shadow.color = {0, 0, 0, 0.5f};
  canvas_->drawRoundedRect({100, 40, 120, 60}, 16, kWhite, &shadow);
  endAndRead();
  // The shape ends at y 100 and its shadow, moved down by 6, at 106. Row 103 is still inside the
  // shadow's outline, row 108 is already in the fading part.
  const int justBelow = at(160, 103).r, furtherBelow = at(160, 108).r;
  EXPECT_LT(justBelow, 110);
  EXPECT_GT(furtherBelow, justBelow);
  // Row 130 is 24 pixels past the shadow's edge, well beyond a blur of 10.
  EXPECT_LE(channelDistance(at(160, 130), kGrey), 1);
  EXPECT_LE(channelDistance(at(160, 35), kGrey), 1);  // nothing above: it is offset down
}

TEST_F(CanvasTest, LargeShapesAreOneEvenColourInsideWithoutSeamsWhereTheRimMeetsTheMiddle) {
  // Large filled shapes draw their middle apart from their rim: no pixel may be covered twice
  // or missed where the two meet. Each window straddles that line.
  struct Case {
    const char* what;
    Rect rect;
    float radius;
    glm::vec4 color;
    float shadowBlur;  // > 0: the shape's drop shadow alone (the shape itself transparent)
    // The last case's window starts one pixel inside the panel's left edge and covers rows 27 to
    // 153, while the round corners end at 26 and begin again at 154. It thus takes in the rim
    // without touching a smoothed edge.
    Rect window;       // pixels that must all match the expected colour
    // Half black over 128 gives 64; half white gives 127.5 + 64 = 191.5, and the check allows a
    // difference of 1.
    glm::u8vec4 expected;
  };
  // The translucent panel has to stay last, because the corner check after the loop reads the
  // image it leaves behind.
  const Case cases[] = {
      {"the screen's shade", {0, 0, 320, 180}, 0, {0, 0, 0, 0.5f}, 0, {0, 0, 320, 180}, {64, 64, 64, 255}},
      {"a panel's soft shadow", {20, 10, 280, 160}, 16, {1, 1, 1, 0}, 24, {40, 40, 240, 100}, {64, 64, 64, 255}},
      {"a translucent panel", {20, 10, 280, 160}, 16, {1, 1, 1, 0.5f}, 0, {21, 27, 278, 127}, {191, 191, 191, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    beginOnGrey();
    DropShadow shadow;
    shadow.offset = {0, 0};
    shadow.blur = c.shadowBlur;
    shadow.color = {0, 0, 0, 0.5f};
    canvas_->drawRoundedRect(c.rect, c.radius, c.color, c.shadowBlur > 0 ? &shadow : nullptr);
    endAndRead();
    // Counting the wrong pixels reports one number instead of a failure for each of thousands. A
    // pixel blended twice would be off by far more than 1.
    int off = 0;
    for (int y = int(c.window.y); y < int(c.window.y + c.window.h); ++y) {
      for (int x = int(c.window.x); x < int(c.window.x + c.window.w); ++x) off += channelDistance(at(x, y), c.expected) > 1;
    }
    EXPECT_EQ(off, 0);
  }
  // The rim still rounds the panel's corner.
  EXPECT_LE(channelDistance(at(21, 11), kGrey), 1);
}

TEST_F(CanvasTest, FillsCutShapesHorizontallyAndRadially) {
  beginOnGrey();
  // Half of 100 pixels from x 10 ends at x 60: the probe at 40 is white and the one at 80 is grey.
  canvas_->drawFilled({10, 10, 100, 40}, 8, kWhite, {Fill::Method::Horizontal, 0.5f});
  // The last flag fills from the right end instead, so a quarter covers x 85 to 110.
  canvas_->drawFilled({10, 60, 100, 40}, 8, kWhite, {Fill::Method::Horizontal, 0.25f, true});
  // A quarter circle clockwise from twelve o'clock: the top-right quadrant.
  canvas_->drawFilled({150, 20, 80, 80}, 40, kWhite, {Fill::Method::Radial, 0.25f});
  canvas_->drawArc({270, 130}, 30, 8, 0.0f, -glm::half_pi<float>(), {1, 1, 1, 1});
  canvas_->drawFilled({10, 120, 60, 40}, 8, kWhite, {Fill::Method::Horizontal, 0.0f});
  endAndRead();
  EXPECT_GT(at(40, 30).r, 250);
  EXPECT_LE(channelDistance(at(80, 30), kGrey), 1);
  EXPECT_LE(channelDistance(at(40, 80), kGrey), 1);
  EXPECT_GT(at(100, 80).r, 250);
  // The radial shape's centre is (190, 60), so these three probes lie to its upper right, upper
  // left and lower right.
  EXPECT_GT(at(205, 45).r, 250);
  EXPECT_LE(channelDistance(at(175, 45), kGrey), 1);
  EXPECT_LE(channelDistance(at(205, 75), kGrey), 1);
  // The arc swept counter-clockwise covers the top-left, not the top-right.
  EXPECT_GT(at(270 - 19, 130 - 19).r, 250);
  // 19 pixels along both axes is 27 from the centre, which falls on the arc's band and not in its
  // hollow.
  EXPECT_LE(channelDistance(at(270 + 19, 130 - 19), kGrey), 1);
  EXPECT_LE(channelDistance(at(40, 140), kGrey), 1);  // nothing at amount 0
}

TEST_F(CanvasTest, ClipRectanglesNestAndPop) {
  beginOnGrey();
  canvas_->pushClip({0, 0, 160, 180});
  // On its own this rectangle would reach x 300. The grey probe at x 170 shows that an inner clip
  // can only narrow the outer one.
  canvas_->pushClip({100, 0, 200, 90});  // cut to x 100..160, y 0..90
  canvas_->drawRoundedRect({0, 0, 320, 180}, 0, kWhite);
  canvas_->popClip();
  // One pop brings the outer clip back, so the strip shows at x 80 but stops at 160.
  canvas_->drawRoundedRect({0, 150, 320, 30}, 0, {1, 0, 0, 1});
  canvas_->popClip();
  canvas_->drawRoundedRect({300, 0, 20, 20}, 0, {0, 0, 1, 1});
  endAndRead();
  // Shapes under different clips cannot share one batch.
  EXPECT_GT(canvas_->stats().drawCalls, 1);
  EXPECT_GT(at(130, 40).r, 250);
  EXPECT_LE(channelDistance(at(90, 40), kGrey), 1);
  EXPECT_LE(channelDistance(at(170, 40), kGrey), 1);
  EXPECT_LE(channelDistance(at(130, 120), kGrey), 1);
  EXPECT_LE(channelDistance(at(80, 165), {255, 0, 0, 255}), 1);
  EXPECT_LE(channelDistance(at(240, 165), kGrey), 1);
  EXPECT_LE(channelDistance(at(310, 10), {0, 0, 255, 255}), 1);
}

TEST_F(CanvasTest, TextInkMatchesMeasureAndAlignment) {
  struct Case {
    Font font;
    float size;
    const char* text;
    TextAlign align;
  };
  const Rect box{20, 20, 280, 140};
  const Case cases[] = {
      {Font::Bold, 32, "Hello", {HAlign::Centre, VAlign::Middle}},
      {Font::Book, 24, "Park here", {HAlign::Left, VAlign::Top}},
      {Font::Bold, 40, "HUD 42", {HAlign::Right, VAlign::Bottom}},
      {Font::Book, 20, "two\nlines", {HAlign::Left, VAlign::Top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    beginOnGrey();
    canvas_->drawText(c.font, c.size, c.text, box, c.align, kWhite);
    endAndRead();
    const glm::vec2 measured = canvas_->measureText(c.font, c.size, c.text);
    const Rect found = ink();
    ASSERT_GT(found.w, 0.0f);
    // Ink sits within the measured advance, less the side bearings, and at the aligned place.
    EXPECT_NEAR(found.w, measured.x, c.size * 0.25f);
    EXPECT_LE(found.w, measured.x + 1.0f);
    EXPECT_LE(found.h, measured.y + 1.0f);
    EXPECT_GT(found.h, c.size * 0.5f);
    // The expected left edge is worked out from the measured width, not from the ink: a text
    // measuring 100 and centred in the box starts at 20 + (280 - 100) / 2 = 110.
    const float left = c.align.h == HAlign::Left ? box.x
                       : c.align.h == HAlign::Centre ? box.x + (box.w - measured.x) / 2
                                                    : box.x + box.w - measured.x;
    EXPECT_GE(found.x, left - 1.0f);
    EXPECT_LE(found.x + found.w, left + measured.x + 1.0f);
    const float top = c.align.v == VAlign::Top ? box.y
                      : c.align.v == VAlign::Middle ? box.y + (box.h - measured.y) / 2
                                                   : box.y + box.h - measured.y;
    EXPECT_GE(found.y, top - 1.0f);
    EXPECT_LE(found.y + found.h, top + measured.y + 1.0f);
  }
  // The line break must add a second line's height; 1.8 leaves some slack for line spacing.
  EXPECT_GT(canvas_->measureText(Font::Book, 24, "two\nlines").y,
            canvas_->measureText(Font::Book, 24, "lines").y * 1.8f);
  EXPECT_GT(canvas_->measureText(Font::Bold, 24, "Wide").x, canvas_->measureText(Font::Book, 24, "Wide").x);
}

TEST_F(CanvasTest, OutlineDrawsRoundTheGlyphs) {
  auto darkPixels = [&](float outline) {
    beginOnGrey();
    canvas_->drawText(Font::Bold, 36, "88", {0, 0, 320, 180}, {HAlign::Centre, VAlign::Middle}, kWhite,
                      {0, 0, 0, 1}, outline);
    endAndRead();
    int dark = 0;
    for (int y = 0; y < 180; ++y) {
      // White text smoothed over grey stays between 128 and 255, so a pixel below 40 can come only
      // from the black outline.
      for (int x = 0; x < 320; ++x) dark += at(x, y).r < 40;
    }
    return dark;
  };
  EXPECT_EQ(darkPixels(0.0f), 0);
  EXPECT_GT(darkPixels(3.0f), 100);
}

TEST_F(CanvasTest, GlyphsAreBakedOnceOnFirstUse) {
  // Counting from here keeps the test independent of glyphs baked while the canvas was set up.
  const int before = canvas_->bakedGlyphs();
  canvas_->prepareText(Font::Book, "abc");
  EXPECT_EQ(canvas_->bakedGlyphs(), before + 3);
  for (int frame = 0; frame < 2; ++frame) {
    beginOnGrey();
    // Repeated letters cost nothing. This line adds only the space, and the bold line adds three:
    // 3 + 1 + 3 = 7.
    canvas_->drawText(Font::Book, 24, "abc cab", {0, 0, 320, 180}, {}, kWhite);
    canvas_->drawText(Font::Bold, 24, "abc", {0, 40, 320, 180}, {}, kWhite);
    endAndRead();
    // Space and the bold faces' three are new the first time, nothing after.
    EXPECT_EQ(canvas_->bakedGlyphs(), before + 7);
  }
}

TEST_F(CanvasTest, IconsExistInBothFacesAndBadTextIsHarmless) {
  for (std::string_view icon : icons::kAll) {
    for (Font font : {Font::Book, Font::Bold}) {
      std::size_t at = 0;
      const char32_t cp = nextCodepoint(icon, at);
      EXPECT_TRUE(canvas_->hasGlyph(font, cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
  // The counter-check that hasGlyph can also say no.
  EXPECT_FALSE(canvas_->hasGlyph(Font::Book, 0x23F8));
  beginOnGrey();
  // The bytes ff and fe never occur in UTF-8, and e2 82 is a three-byte sequence cut short. These
  // draws have no pixel check: they pass by returning and leaving no GL error for TearDown.
  canvas_->drawText(Font::Book, 24, "\xff\xfe broken \xe2\x82", {0, 0, 320, 180}, {}, kWhite);
  canvas_->drawText(Font::Book, -3, "negative", {0, 0, 320, 180}, {}, kWhite);
  canvas_->drawText(Font::Book, 24, "\u00e9\u2605\u4e2d", {0, 0, 320, 180}, {}, kWhite);
  endAndRead();
  // A broken byte still takes up width instead of vanishing from the text.
  EXPECT_GT(canvas_->measureText(Font::Book, 24, "\xff").x, 0.0f);
}

}  // namespace
}  // namespace engine::gfx
