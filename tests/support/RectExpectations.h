#pragma once

#include <gtest/gtest.h>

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

}  // namespace rollavox::testing
