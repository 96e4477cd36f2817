/*
 * Checks the computed places of the main window's keys, lyrics box, borders and labels, along with
 * its font and caret sizes. LayOutMainWindow takes the screen size and a scale factor and returns
 * fractional rectangles. For 4:3 and 5:4 screens these are compared with a table of figures, and
 * for wide screens with the layout of a narrower screen of the same height, shifted to the middle.
 * Keys are numbered in two runs, white 0 to 34 and then black 35 to 59, and KeyRect looks up
 * either kind. Rounding to whole pixels is a separate step, tested at the end through ToPixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/RectExpectations.h"
#include "windows/MainWindowLayout.h"
#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

using testing::ExpectRectNear;

// Leaves room for floating-point error, far below a pixel.
constexpr double kTolerance = 1e-9;

// Every figure below was worked out by hand from the screen size.
struct ScreenCase {
    // Becomes part of the test's name, where googletest wants letters, digits or underscores.
    const char* name;
    int width;
    int height;
    // 0.014 of the width: 640 * 0.014 = 8.96.
    double firstWhiteLeft;
    double whiteWidth;
    // From one left edge to the next, which is the key's width plus the gap: 16 + 1.92 = 17.92 at
    // 640.
    double whitePitch;
    // The left edge of key 34 plus its width: 8.96 + 34 * 17.92 + 16 = 634.24 at 640.
    double lastWhiteRight;
    double keysTop;
    double keysBottom;
    double firstBlackLeft;
    // The last black key follows white key 33, so it lies 33 pitches right of the first: 20.096 +
    // 33 * 17.92 = 611.456 at 640.
    double lastBlackLeft;
    double blackWidth;
    // A tenth of the screen height. It is also the height of a black key, half that of a white
    // one.
    double keySizeUnit;
    // What a black key loses in height while lit: at 640x480 it shrinks from 48 to 45.6.
    double litShortening;
    double labelTop;
    double openLeft;
    double exitLeft;
    Rect lyricsBox;
    // Its top follows the screen's width (0.045 of it), while the top of the lyrics box follows
    // the height (0.06 of it). On a 4:3 screen both give the same figure; at 1280x1024 they are
    // 57.6 and 61.44.
    Rect leftBorder;
    double rightBorderLeft;
    double topBorderHeight;
    // 19 times the scale factor. At 1280x1024 the factor is 1280 / 640 = 2, the smaller of the two
    // ratios, because 1024 / 480 is about 2.13.
    double lyricsFontPixels;
    double labelFontPixels;
    // 22 times the scale factor, rounded to a whole pixel: 22 * 1.25 = 27.5 becomes 28 and 22 *
    // 1.6 = 35.2 becomes 35.
    int caretSize;
};

// The figures are matched to the members of ScreenCase by position, so a member added in the
// middle needs its figure at the same place in each entry.
const ScreenCase kScreens[] = {
    {"Px640x480",
     640,
     480,
     8.96,
     16,
     17.92,
     634.24,
     336,
     432,
     20.096,
     611.456,
     10.88,
     48,
     2.4,
     264,
     19.2,
     569.6,
     {32, 28.8, 576, 216},
     {0, 28.8, 32, 216},
     608,
     28.8,
     19,
     24,
     22},
    {"Px800x600",
     800,
     600,
     11.2,
     20,
     22.4,
     792.8,
     420,
     540,
     25.12,
     764.32,
     13.6,
     60,
     3,
     330,
     24,
     712,
     {40, 36, 720, 270},
     {0, 36, 40, 270},
     760,
     36,
     23.75,
     30,
     28},
    {"Px1024x768",
     1024,
     768,
     14.336,
     25.6,
     28.672,
     1014.784,
     537.6,
     691.2,
     32.1536,
     978.3296,
     17.408,
     76.8,
     3.84,
     422.4,
     30.72,
     911.36,
     {51.2, 46.08, 921.6, 345.6},
     {0, 46.08, 51.2, 345.6},
     972.8,
     46.08,
     30.4,
     38.4,
     35},
    // 5:4, so the side pictures start above the lyrics box.
    {"Px1280x1024",
     1280,
     1024,
     17.92,
     32,
     35.84,
     1268.48,
     716.8,
     921.6,
     40.192,
     1222.912,
     21.76,
     102.4,
     5.12,
     563.2,
     38.4,
     1139.2,
     {64, 61.44, 1152, 460.8},
     {0, 57.6, 64, 460.8},
     1216,
     61.44,
     38,
     48,
     44},
    // A 4:3 size off the classic list: factor 1.8 from either side.
    {"Px1152x864",
     1152,
     864,
     16.128,
     28.8,
     32.256,
     1141.632,
     604.8,
     777.6,
     36.1728,
     1100.6208,
     19.584,
     86.4,
     4.32,
     475.2,
     34.56,
     1025.28,
     {57.6, 51.84, 1036.8, 388.8},
     {0, 51.84, 57.6, 388.8},
     1094.4,
     51.84,
     34.2,
     43.2,
     40},
};

// Pairs a screen size with its own scale factor. Tests that pass another factor call
// LayOutMainWindow directly.
MainWindowGeometry LayOutForScreen(int width, int height) {
    return LayOutMainWindow(width, height, ScreenScaleFactor(width, height));
}

class MainWindowLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MainWindowLayoutTest, WhiteKeys) {
    const ScreenCase& s = GetParam();
    const MainWindowGeometry g = LayOutForScreen(s.width, s.height);
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        SCOPED_TRACE(i);
        // At 640 wide, key 1 starts at 8.96 + 17.92 = 26.88.
        ExpectRectNear(g.whiteKeys[i], {s.firstWhiteLeft + i * s.whitePitch, s.keysTop,
                                        s.whiteWidth, s.keysBottom - s.keysTop});
    }
    EXPECT_NEAR(g.whiteKeys[34].left + g.whiteKeys[34].width, s.lastWhiteRight, kTolerance);
}

TEST_P(MainWindowLayoutTest, BlackKeys) {
    const ScreenCase& s = GetParam();
    const MainWindowGeometry g = LayOutForScreen(s.width, s.height);
    // The table holds just the two ends of the black run; the keys between them are checked
    // against their white neighbours in a later test.
    ExpectRectNear(g.blackKeys.front(), {s.firstBlackLeft, s.keysTop, s.blackWidth, s.keySizeUnit});
    ExpectRectNear(g.blackKeys.back(), {s.lastBlackLeft, s.keysTop, s.blackWidth, s.keySizeUnit});
    EXPECT_NEAR(g.keySizeUnit, s.keySizeUnit, kTolerance);
    EXPECT_NEAR(g.litBlackKeyShortening, s.litShortening, kTolerance);
}

TEST_P(MainWindowLayoutTest, LyricsBoxAndBorders) {
    const ScreenCase& s = GetParam();
    const MainWindowGeometry g = LayOutForScreen(s.width, s.height);
    ExpectRectNear(g.lyricsBox, s.lyricsBox);
    ExpectRectNear(g.leftBorder, s.leftBorder);
    // The right border mirrors the left one: same top, width and height, with its own left edge.
    ExpectRectNear(g.rightBorder,
                   {s.rightBorderLeft, s.leftBorder.top, s.leftBorder.width, s.leftBorder.height});
    ExpectRectNear(g.topBorder, {0, 0, static_cast<double>(s.width), s.topBorderHeight});
}

TEST_P(MainWindowLayoutTest, LabelRow) {
    const ScreenCase& s = GetParam();
    const MainWindowGeometry g = LayOutForScreen(s.width, s.height);
    // The labels share one row, so a single figure serves them all.
    for (const Point& label : g.labels) {
        EXPECT_NEAR(label.top, s.labelTop, kTolerance);
    }
    EXPECT_NEAR(g.labels[static_cast<int>(TransportLabelId::Open)].left, s.openLeft, kTolerance);
    EXPECT_NEAR(g.labels[static_cast<int>(TransportLabelId::Exit)].left, s.exitLeft, kTolerance);
}

TEST_P(MainWindowLayoutTest, FontsAndCaret) {
    const ScreenCase& s = GetParam();
    const MainWindowGeometry g = LayOutForScreen(s.width, s.height);
    EXPECT_NEAR(g.lyricsFontPixels, s.lyricsFontPixels, kTolerance);
    EXPECT_NEAR(g.labelFontPixels, s.labelFontPixels, kTolerance);
    EXPECT_EQ(g.caretSize, s.caretSize);
}

// Between two white keys the window shows through as a line 0.003 of the width wide, and every
// black key covers the line it stands on.
TEST_P(MainWindowLayoutTest, BlackKeysStraddleTheGapsBetweenWhiteKeys) {
    const ScreenCase& s = GetParam();
    const MainWindowGeometry g = LayOutForScreen(s.width, s.height);
    for (int i = 0; i + 1 < kWhiteKeyCount; ++i) {
        const Rect& a = g.whiteKeys[i];
        // At 640 wide the gap is 1.92.
        EXPECT_NEAR(g.whiteKeys[i + 1].left - (a.left + a.width), 0.003 * s.width, kTolerance);
    }
    for (int key = kWhiteKeyCount; key < kKeyCount; ++key) {
        SCOPED_TRACE(key);
        const Rect& black = KeyRect(g, key);
        // The slot is the number of the white key to the left. The last slot is 33, so slot + 1
        // stays within the white keys.
        const Rect& before = g.whiteKeys[BlackKeySlot(key)];
        const Rect& after = g.whiteKeys[BlackKeySlot(key) + 1];
        // For the first black key at 640 wide: it starts at 20.096, before white key 0 ends at
        // 24.96, and ends at 30.976, after white key 1 starts at 26.88.
        EXPECT_LT(black.left, before.left + before.width);
        EXPECT_GT(black.left + black.width, after.left);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

class WideScreenLayoutTest : public ::testing::TestWithParam<testing::WideScreen> {};

// On a wide screen everything stands where it stands on a 4:3 screen of the same height, moved
// right into the middle: the keys and borders keep their proportions and the fonts their factor.
TEST_P(WideScreenLayoutTest, TheFourByThreeLayoutStandsCentred) {
    const testing::WideScreen& s = GetParam();
    const double factor = ScreenScaleFactor(s.width, s.height);
    // On a wide screen the height sets the factor, as the ratio of the widths would be larger.
    EXPECT_DOUBLE_EQ(factor, s.height / 480.0);
    const MainWindowGeometry g = LayOutMainWindow(s.width, s.height, factor);
    // The same height and factor, but with the width of the centred content instead of the whole
    // screen, gives the layout before it is shifted.
    const MainWindowGeometry designed = LayOutMainWindow(s.contentWidth, s.height, factor);
    for (int key = 0; key < kKeyCount; ++key) {
        SCOPED_TRACE(key);
        ExpectRectNear(KeyRect(g, key),
                       testing::ShiftedRight(KeyRect(designed, key), s.contentLeft));
    }
    ExpectRectNear(g.lyricsBox, testing::ShiftedRight(designed.lyricsBox, s.contentLeft));
    ExpectRectNear(g.leftBorder, testing::ShiftedRight(designed.leftBorder, s.contentLeft));
    ExpectRectNear(g.rightBorder, testing::ShiftedRight(designed.rightBorder, s.contentLeft));
    ExpectRectNear(g.topBorder, testing::ShiftedRight(designed.topBorder, s.contentLeft));
    for (int i = 0; i < kTransportLabelCount; ++i) {
        EXPECT_NEAR(g.labels[i].left, designed.labels[i].left + s.contentLeft, kTolerance);
        EXPECT_NEAR(g.labels[i].top, designed.labels[i].top, kTolerance);
    }
    // Compared exactly, not within the tolerance: moving the layout sideways must not touch sizes
    // that come from the height and the factor.
    EXPECT_EQ(g.keySizeUnit, designed.keySizeUnit);
    EXPECT_EQ(g.lyricsFontPixels, designed.lyricsFontPixels);
    EXPECT_EQ(g.caretSize, designed.caretSize);
}

TEST_P(WideScreenLayoutTest, NothingLiesOffScreenAndBothSidesAreEqual) {
    const testing::WideScreen& s = GetParam();
    // The factor is a plain 1.0 here because the test looks at places, not at fonts or the caret.
    const MainWindowGeometry g = LayOutMainWindow(s.width, s.height, 1.0);
    std::vector<Rect> places(g.whiteKeys.begin(), g.whiteKeys.end());
    places.insert(places.end(), g.blackKeys.begin(), g.blackKeys.end());
    // Labels are left out, since the layout gives them a point but no size.
    places.insert(places.end(), {g.lyricsBox, g.leftBorder, g.rightBorder, g.topBorder});
    // Both start at the opposite edge, so the first rectangle replaces them.
    double leftmost = s.width;
    double rightmost = 0;
    for (const Rect& p : places) {
        EXPECT_GE(p.left, 0);
        EXPECT_GE(p.top, 0);
        EXPECT_LE(p.left + p.width, s.width + kTolerance);
        EXPECT_LE(p.top + p.height, s.height + kTolerance);
        leftmost = std::min(leftmost, p.left);
        rightmost = std::max(rightmost, p.left + p.width);
    }
    // The empty strip on the left must be as wide as the one on the right.
    EXPECT_NEAR(leftmost, s.width - rightmost, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Screens, WideScreenLayoutTest, ::testing::ValuesIn(testing::kWideScreens),
                         testing::WideScreenName);

TEST(MainWindowLayout, BlackKeySlotsSkipTheMissingBlackKeys) {
    std::array<int, kBlackKeyCount> slots{};
    for (int j = 0; j < kBlackKeyCount; ++j) {
        slots[j] = BlackKeySlot(kWhiteKeyCount + j);
    }
    // The pattern 0, 1, 2, 4, 5 repeats every seven white keys, five times over, which makes 25
    // black keys. The numbers left out, such as 3 and 6, are gaps between white keys where a piano
    // has no black key.
    EXPECT_THAT(slots, ::testing::ElementsAre(0, 1, 2, 4, 5, 7, 8, 9, 11, 12, 14, 15, 16, 18, 19,
                                              21, 22, 23, 25, 26, 28, 29, 30, 32, 33));
}

TEST(MainWindowLayout, LabelsReadFromLeftToRightInTheirOwnPlaces) {
    // At a width of 1000 the expected figures read as thousandths of the width: 160 stands for
    // 0.16. The screen's real ratio to 640x480 is 1.5625, yet the factor 1.0 does not disturb the
    // labels' places.
    const MainWindowGeometry g = LayOutMainWindow(1000, 750, 1.0);
    std::array<double, kTransportLabelCount> lefts{};
    for (int i = 0; i < kTransportLabelCount; ++i) {
        lefts[i] = g.labels[i].left;
    }
    using ::testing::DoubleNear;
    EXPECT_THAT(lefts,
                ::testing::ElementsAre(DoubleNear(30, kTolerance), DoubleNear(160, kTolerance),
                                       DoubleNear(310, kTolerance), DoubleNear(445, kTolerance),
                                       DoubleNear(550, kTolerance), DoubleNear(740, kTolerance),
                                       DoubleNear(890, kTolerance)));
}

TEST(MainWindowLayout, KeyRectCoversBothRuns) {
    const MainWindowGeometry g = LayOutMainWindow(640, 480, 1.0);
    EXPECT_EQ(KeyRect(g, 0), g.whiteKeys[0]);
    // Keys 34 and 35 are the seam between the two runs, where an index off by one would show.
    EXPECT_EQ(KeyRect(g, 34), g.whiteKeys[34]);
    EXPECT_EQ(KeyRect(g, 35), g.blackKeys[0]);
    EXPECT_EQ(KeyRect(g, 59), g.blackKeys[24]);
}

// Pairs a fractional rectangle with its whole-pixel result, both given as left, top, width and
// height.
struct PixelCase {
    const char* name;
    Rect rect;
    PixelRect pixels;
};

class ToPixelsTest : public ::testing::TestWithParam<PixelCase> {};

// Edges are rounded, not sizes: two keys 16.0 wide can come out 16 or 17 pixels apart but never
// overlap or lose their gap.
TEST_P(ToPixelsTest, RoundsEachEdge) {
    // Width and height are what remains between two rounded edges. The side border runs from 57.6
    // to 57.6 + 460.8 = 518.4, which become 58 and 518, so it is 460 high although 460.8 alone
    // would round to 461.
    EXPECT_EQ(ToPixels(GetParam().rect), GetParam().pixels);
}

// The first two white keys keep their gap: one ends at 24.96, rounded to 25, and the next starts
// at 26.88, rounded to 27.
INSTANTIATE_TEST_SUITE_P(
    Rects, ToPixelsTest,
    ::testing::Values(PixelCase{"FirstWhiteKeyAt640", {8.96, 336, 16, 96}, {9, 336, 16, 96}},
                      PixelCase{"SecondWhiteKeyAt640", {26.88, 336, 16, 96}, {27, 336, 16, 96}},
                      PixelCase{"FirstBlackKeyAt640", {20.096, 336, 10.88, 48}, {20, 336, 11, 48}},
                      PixelCase{"LitBlackKeyAt640", {20.096, 336, 10.88, 45.6}, {20, 336, 11, 46}},
                      PixelCase{"SideBorderAt1280", {0, 57.6, 64, 460.8}, {0, 58, 64, 460}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
