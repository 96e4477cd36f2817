#pragma once

#include <gtest/gtest.h>

#include <string>

#include "windows/MainWindowLayout.h"

namespace rollavox::testing {

// Layouts are worked out in doubles: a place is right when it is equal up to rounding noise.
inline void ExpectRectNear(const Rect& actual, const Rect& expected) {
    constexpr double kTolerance = 1e-9;
    EXPECT_NEAR(actual.left, expected.left, kTolerance);
    EXPECT_NEAR(actual.top, expected.top, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// A screen wider than 4:3, with the 4:3 area the full-screen windows fill, worked out by hand.
struct WideScreen {
    const char* name;
    int width;
    int height;
    double contentLeft;
    double contentWidth;
};

inline constexpr WideScreen kWideScreens[] = {
    {"Px1366x768", 1366, 768, 171, 1024},
    {"Px1920x1080", 1920, 1080, 240, 1440},
    {"Px2560x1440", 2560, 1440, 320, 1920},
    {"Px2560x1440AtTwiceTheScale", 1280, 720, 160, 960},
};

inline std::string WideScreenName(const ::testing::TestParamInfo<WideScreen>& info) {
    return info.param.name;
}

// Where a place of the 4:3 layout stands once the area is moved right by `left`.
inline Rect ShiftedRight(Rect rect, double left) {
    rect.left += left;
    return rect;
}

}  // namespace rollavox::testing
