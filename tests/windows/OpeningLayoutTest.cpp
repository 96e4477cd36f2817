/*
 * Tests the pure arithmetic that places the start screen's picture, labels and fonts, with no
 * window involved. Two tests compare against numbers worked out by hand, at 640 x 480 and at 1024
 * x 768. The parameterised test instead lays out each wide screen twice, once at full width and
 * once at its content width, and expects the first to be the second moved right.
 */
#include <gtest/gtest.h>

#include "support/RectExpectations.h"
#include "windows/OpeningLayout.h"

namespace rollavox {
namespace {

using testing::ExpectRectNear;

// Absorbs binary rounding of values such as 369.6, yet is far too small to hide a misplaced pixel.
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
    // Left and top are shares of the screen, 0.001 x 640 and 0.47 x 480, while 92 x 58 is a stored
    // size.
    ExpectRectNear(g.moreSongs, {0.64, 225.6, 92, 58});
    ExpectRectNear(g.orderForm, {550.4, 225.6, 82, 62});
    EXPECT_NEAR(g.headerFontPixels, 48, kTolerance);
    EXPECT_NEAR(g.choiceFontPixels, 32, kTolerance);
    EXPECT_NEAR(g.orderFontPixels, 21, kTolerance);
}

TEST(OpeningLayout, At1024x768TheStoredSizesAndFontsGrowByTheFactor) {
    const OpeningGeometry g = LayOutOpening(1024, 768, 1.6);
    ExpectRectNear(g.photo, {153.6, 115.2, 716.8, 537.6});
    // The place follows the screen, 0.47 x 768 = 360.96, while the size follows the factor, here
    // 768 / 480 = 1.6.
    ExpectRectNear(g.moreSongs, {1.024, 360.96, 92 * 1.6, 58 * 1.6});
    ExpectRectNear(g.orderForm, {880.64, 360.96, 82 * 1.6, 62 * 1.6});
    EXPECT_NEAR(g.headerFontPixels, 48 * 1.6, kTolerance);
    EXPECT_NEAR(g.choiceFontPixels, 32 * 1.6, kTolerance);
    EXPECT_NEAR(g.orderFontPixels, 21 * 1.6, kTolerance);
}

class WideOpeningTest : public ::testing::TestWithParam<testing::WideScreen> {};

// On a wide screen the start screen is the 4:3 one of the same height, moved into the middle,
// and the cursor trail crosses that same area.
TEST_P(WideOpeningTest, EverythingStandsInTheCentred4By3Area) {
    const testing::WideScreen& s = GetParam();
    // Taken from the height alone, so extra width does not enlarge anything: 1080 lines give 2.25
    // at any width.
    const double factor = s.height / 480.0;
    const OpeningGeometry g = LayOutOpening(s.width, s.height, factor);
    const OpeningGeometry designed = LayOutOpening(s.contentWidth, s.height, factor);
    const double left = s.contentLeft;
    ExpectRectNear(g.content, {left, 0, s.contentWidth, static_cast<double>(s.height)});
    ExpectRectNear(g.photo, testing::ShiftedRight(designed.photo, left));
    EXPECT_NEAR(g.photo.width / g.photo.height, 4.0 / 3.0, kTolerance);
    for (const auto& [place, at4By3] :
         {std::pair{g.header, designed.header}, std::pair{g.start, designed.start},
          std::pair{g.help, designed.help}, std::pair{g.exit, designed.exit}}) {
        EXPECT_NEAR(place.left, at4By3.left + left, kTolerance);
        EXPECT_NEAR(place.top, at4By3.top, kTolerance);
    }
    ExpectRectNear(g.moreSongs, testing::ShiftedRight(designed.moreSongs, left));
    ExpectRectNear(g.orderForm, testing::ShiftedRight(designed.orderForm, left));
    // The two order labels stand nearest the edges, so they are the ones checked against the
    // screen's bounds.
    EXPECT_GE(g.moreSongs.left, 0);
    EXPECT_LE(g.orderForm.left + g.orderForm.width, s.width);
    // Equal margins left and right, as with 96 and 640 - 544 = 96 on the 640-wide screen.
    EXPECT_NEAR(g.photo.left, s.width - (g.photo.left + g.photo.width), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Screens, WideOpeningTest, ::testing::ValuesIn(testing::kWideScreens),
                         testing::WideScreenName);

}  // namespace
}  // namespace rollavox
