#include <gtest/gtest.h>

#include "support/RectExpectations.h"
#include "windows/OpeningLayout.h"

namespace rollavox {
namespace {

using testing::ExpectRectNear;

constexpr double kTolerance = 1e-9;

TEST(OpeningLayout, At640x480) {
    const OpeningGeometry g = LayOutOpening(640, 480, 1.0);
    ExpectRectNear(g.photo, {96, 72, 448, 336});
    EXPECT_NEAR(g.header.left, 153.6, kTolerance);
    EXPECT_NEAR(g.header.top, 24, kTolerance);
    EXPECT_NEAR(g.start.left, 140.8, kTolerance);
    EXPECT_NEAR(g.help.left, 288, kTolerance);
    EXPECT_NEAR(g.exit.left, 416, kTolerance);
    EXPECT_NEAR(g.start.top, 369.6, kTolerance);
    EXPECT_NEAR(g.help.top, g.start.top, kTolerance);
    EXPECT_NEAR(g.exit.top, g.start.top, kTolerance);
    ExpectRectNear(g.moreSongs, {0.64, 225.6, 92, 58});
    ExpectRectNear(g.orderForm, {550.4, 225.6, 82, 62});
    EXPECT_NEAR(g.headerFontPixels, 48, kTolerance);
    EXPECT_NEAR(g.choiceFontPixels, 32, kTolerance);
    EXPECT_NEAR(g.orderFontPixels, 21, kTolerance);
}

TEST(OpeningLayout, At1024x768TheStoredSizesAndFontsGrowByTheFactor) {
    const OpeningGeometry g = LayOutOpening(1024, 768, 1.6);
    ExpectRectNear(g.photo, {153.6, 115.2, 716.8, 537.6});
    ExpectRectNear(g.moreSongs, {1.024, 360.96, 92 * 1.6, 58 * 1.6});
    ExpectRectNear(g.orderForm, {880.64, 360.96, 82 * 1.6, 62 * 1.6});
    EXPECT_NEAR(g.headerFontPixels, 48 * 1.6, kTolerance);
    EXPECT_NEAR(g.choiceFontPixels, 32 * 1.6, kTolerance);
    EXPECT_NEAR(g.orderFontPixels, 21 * 1.6, kTolerance);
}

}  // namespace
}  // namespace rollavox
