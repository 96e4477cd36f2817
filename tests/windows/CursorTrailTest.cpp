/*
 * Runs a trail tick by tick to its end and checks where its two rows start, how far they go and
 * how many steps they take, for four scale factors. The trail is its own state: a tick returns one
 * step and moves on, and running() turns false after the last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "windows/CursorTrail.h"

namespace rollavox {
namespace {

TEST(CursorTrail, TwoRowsPerScreenSize) {
    const struct {
        double factor;
        // The start is -100 and the second row's height 420, both times the factor, but the step
        // stays 29. At factor 1 the top row has 26 steps, -100 + 25 * 29 = 625, and the second 23,
        // -100 + 22 * 29 = 538; together they make the 49 ticks.
        int ticks, topCount, topFirst, topLast, secondY, secondCount, secondLast;
    } cases[] = {
        {1.0, 49, 26, -100, 625, 420, 23, 538},
        {1.25, 61, 32, -125, 774, 525, 29, 687},
        {1.6, 77, 41, -160, 1000, 672, 36, 855},
        {2.0, 97, 52, -200, 1279, 840, 45, 1076},
    };
    for (const auto& c : cases) {
        CursorTrail trail(c.factor);
        std::vector<CursorTrail::Step> top;
        std::vector<CursorTrail::Step> second;
        int ticks = 0;
        while (trail.running()) {
            const auto step = trail.Tick();
            ++ticks;
            (step.y == 0 ? top : second).push_back(step);
            // The step marked last must be the very one after which the trail stops.
            EXPECT_EQ(step.last, !trail.running());
        }
        EXPECT_EQ(ticks, c.ticks) << c.factor;
        // An assertion, since front() and back() below need a row that is not empty.
        ASSERT_EQ(static_cast<int>(top.size()), c.topCount) << c.factor;
        EXPECT_EQ(top.front().x, c.topFirst);
        EXPECT_EQ(top.back().x, c.topLast);
        ASSERT_EQ(static_cast<int>(second.size()), c.secondCount) << c.factor;
        EXPECT_EQ(second.front().x, c.topFirst);
        EXPECT_EQ(second.front().y, c.secondY);
        EXPECT_EQ(second.back().x, c.secondLast);
    }
}

TEST(CursorTrail, StepsAre29PixelsFromOffTheLeftEdge) {
    CursorTrail trail(1.0);
    EXPECT_EQ(trail.Tick().x, -100);
    EXPECT_EQ(trail.Tick().x, -71);
    EXPECT_EQ(trail.Tick().x, -42);
    EXPECT_EQ(trail.Tick().x, -13);
}

}  // namespace
}  // namespace rollavox
