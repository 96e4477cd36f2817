#include <gtest/gtest.h>

#include "windows/AdLayout.h"

namespace rollavox {
namespace {

constexpr double kTolerance = 1e-9;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.left, expected.left, kTolerance);
    EXPECT_NEAR(actual.top, expected.top, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

TEST(AdLayout, TheFrameIsSevenTenthsOfTheScreenCentred) {
    ExpectRect(AdFrame(800, 600), {120, 90, 560, 420});
    ExpectRect(AdFrame(640, 480), {96, 72, 448, 336});
}

TEST(AdLayout, LabelsKeepTheirStoredSizesAndOnlyTheHeadingGrows) {
    // A 1024 x 768 screen: outer width 716.8, client area 710.4 x 510.
    const AdGeometry g = LayOutAd(716.8, 710.4, 510, 1.6);
    ExpectRect(g.order, {0.65 * 716.8, -1, 70, 49});
    ExpectRect(g.songs, {0, 0, 60, 45});
    ExpectRect(g.closer, {0.85 * 716.8, 9, 66, 36});
    ExpectRect(g.offer, {0.12 * 716.8, 0, 219 * 1.6, 46 * 1.6});
    ExpectRect(g.offerText, {0, 46 * 1.6, 710.4, 510 - 46 * 1.6});
    EXPECT_NEAR(g.labelFontPixels, 19, kTolerance);
    EXPECT_NEAR(g.offerFontPixels, 32 * 1.6, kTolerance);
    EXPECT_NEAR(g.offerTextFontPixels, 13 * 1.6, kTolerance);
}

}  // namespace
}  // namespace rollavox
