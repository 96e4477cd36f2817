#include <gtest/gtest.h>

#include "support/RectExpectations.h"
#include "windows/AdLayout.h"

namespace rollavox {
namespace {

using testing::ExpectRectNear;

constexpr double kTolerance = 1e-9;

TEST(AdLayout, TheFrameIsSevenTenthsOfTheScreenCentred) {
    ExpectRectNear(AdFrame(800, 600), {120, 90, 560, 420});
    ExpectRectNear(AdFrame(640, 480), {96, 72, 448, 336});
}

// On a wide screen the window keeps the 4:3 shape it has on a classic screen of the same
// height, in the middle of the screen.
TEST(AdLayout, OnWideScreensTheFrameKeepsItsShapeCentred) {
    ExpectRectNear(AdFrame(1366, 768), {171 + 153.6, 115.2, 716.8, 537.6});
    ExpectRectNear(AdFrame(1920, 1080), {240 + 216, 162, 1008, 756});
    ExpectRectNear(AdFrame(2560, 1440), {320 + 288, 216, 1344, 1008});
}

TEST(AdLayout, LabelsKeepTheirStoredSizesAndOnlyTheHeadingGrows) {
    // A 1024 x 768 screen: outer width 716.8, client area 710.4 x 510.
    const AdGeometry g = LayOutAd(716.8, 710.4, 510, 1.6);
    ExpectRectNear(g.order, {0.65 * 716.8, -1, 70, 49});
    ExpectRectNear(g.songs, {0, 0, 60, 45});
    ExpectRectNear(g.closer, {0.85 * 716.8, 9, 66, 36});
    ExpectRectNear(g.offer, {0.12 * 716.8, 0, 219 * 1.6, 46 * 1.6});
    ExpectRectNear(g.offerText, {0, 46 * 1.6, 710.4, 510 - 46 * 1.6});
    EXPECT_NEAR(g.labelFontPixels, 19, kTolerance);
    EXPECT_NEAR(g.offerFontPixels, 32 * 1.6, kTolerance);
    EXPECT_NEAR(g.offerTextFontPixels, 13 * 1.6, kTolerance);
}

}  // namespace
}  // namespace rollavox
