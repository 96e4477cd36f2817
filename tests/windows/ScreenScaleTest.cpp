#include <gtest/gtest.h>

#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

struct FactorCase {
    const char* name;
    long long twips;
    double factor;
};

class ScreenScaleFactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ScreenScaleFactorTest, DependsOnTheExactWidth) {
    EXPECT_DOUBLE_EQ(ScreenScaleFactor(GetParam().twips), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ScreenScaleFactorTest,
    ::testing::Values(FactorCase{"Px640", 9600, 1.0}, FactorCase{"Px800", 12000, 1.25},
                      FactorCase{"Px1024", 15360, 1.6}, FactorCase{"Px1280", 19200, 2.0},
                      FactorCase{"Px1152IsUnknown", 17280, 1.0},
                      FactorCase{"OneTwipMoreThan640", 9601, 1.0},
                      FactorCase{"OneTwipLessThan1280", 19199, 1.0},
                      FactorCase{"Px1920IsUnknown", 28800, 1.0}, FactorCase{"Zero", 0, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaretCase {
    const char* name;
    double factor;
    int size;
};

class CaretSizeTest : public ::testing::TestWithParam<CaretCase> {};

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
