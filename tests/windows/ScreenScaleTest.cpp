/*
 * Checks the arithmetic that fits a 640 by 480 layout to other screens: the scale factor, the area
 * the content fills and the caret size. Three parameterised suites each pair a case struct with
 * one assertion, and a table supplies the numbers. The cases share no state, so a new screen needs
 * just a new row.
 */
#include <gtest/gtest.h>

#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

struct FactorCase {
    const char* name;
    double width;
    double height;
    double factor;
};

class ScreenScaleFactorTest : public ::testing::TestWithParam<FactorCase> {};

// The smaller of width / 640 and height / 480 wins, so the scaled layout fits both ways: 1366 by
// 768 gives about 2.13 and 1.6, hence 1.6.
TEST_P(ScreenScaleFactorTest, IsTheSmallerOfWidthAndHeightRatios) {
    EXPECT_DOUBLE_EQ(ScreenScaleFactor(GetParam().width, GetParam().height), GetParam().factor);
}

// A zero size must give 1.0, not 0. GoogleTest needs each case name to be unique within the suite
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenScaleFactorTest,
                         ::testing::Values(FactorCase{"Px640", 640, 480, 1.0},
                                           FactorCase{"Px800", 800, 600, 1.25},
                                           FactorCase{"Px1024", 1024, 768, 1.6},
                                           FactorCase{"Px1280", 1280, 1024, 2.0},
                                           FactorCase{"Px1366By768HeightBounds", 1366, 768, 1.6},
                                           FactorCase{"Px1920By1080", 1920, 1080, 2.25},
                                           FactorCase{"Px2560By1440", 2560, 1440, 3.0},
                                           FactorCase{"PortraitWidthBounds", 1080, 1920, 1.6875},
                                           FactorCase{"SmallerThanDesigned", 320, 240, 0.5},
                                           FactorCase{"NoSize", 0, 0, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AreaCase {
    const char* name;
    double width;
    double height;
    Rect area;
};

class ContentAreaTest : public ::testing::TestWithParam<AreaCase> {};

// Beyond 4:3 the width becomes height * 4 / 3 and the rest is split evenly: 1366 by 768 leaves
// 1366 - 1024 = 342, so x is 171. 1280 by 1024 is narrower than 4:3 and stays whole.
TEST_P(ContentAreaTest, IsTheWholeScreenUpTo4By3AndACentred4By3AreaBeyond) {
    EXPECT_EQ(ContentArea(GetParam().width, GetParam().height), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ContentAreaTest,
    ::testing::Values(AreaCase{"Px640", 640, 480, {0, 0, 640, 480}},
                      AreaCase{"Px1024", 1024, 768, {0, 0, 1024, 768}},
                      AreaCase{"Px1280By1024KeepsItsStretch", 1280, 1024, {0, 0, 1280, 1024}},
                      AreaCase{"Portrait", 1080, 1920, {0, 0, 1080, 1920}},
                      AreaCase{"Px1366By768", 1366, 768, {171, 0, 1024, 768}},
                      AreaCase{"Px1920By1080", 1920, 1080, {240, 0, 1440, 1080}},
                      AreaCase{"Px2560By1440", 2560, 1440, {320, 0, 1920, 1440}},
                      AreaCase{"Px1280By720", 1280, 720, {160, 0, 960, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaretCase {
    const char* name;
    double factor;
    int size;
};

class CaretSizeTest : public ::testing::TestWithParam<CaretCase> {};

// The size is 22 times the factor. The two halves tell this rounding from rounding up: 27.5 goes
// to 28, but 16.5 goes to 16, not 17.
TEST_P(CaretSizeTest, RoundsHalvesToEven) {
    EXPECT_EQ(CaretSize(GetParam().factor), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Factors, CaretSizeTest,
                         ::testing::Values(CaretCase{"One", 1.0, 22},
                                           CaretCase{"HalfUpToEven28", 1.25, 28},
                                           CaretCase{"OnePointSix", 1.6, 35},
                                           CaretCase{"Two", 2.0, 44},
                                           CaretCase{"HalfDownToEven16", 0.75, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
