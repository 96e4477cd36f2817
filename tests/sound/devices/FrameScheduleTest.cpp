// Step messages placed on the synthesizer's sample clock: which frame each plays at.
#include "sound/devices/FrameSchedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rollavox {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// 64 frames to the millisecond, so a block is 1 ms and a 256-frame period 4 ms.
constexpr double kRate = 64000.0;
constexpr int kBlock = 64;
constexpr int kPeriod = 256;
// The period plus the late margin.
constexpr Nanoseconds kLatency = milliseconds(4) + kStepLateMargin;

class FrameScheduleTest : public ::testing::Test {
  protected:
    // A period asked for `lateUs` after its frames' time on a clock that started at `startMs`.
    void Period(long long startMs = 0, long long lateUs = 0) {
        const Nanoseconds now =
            milliseconds(startMs) + frame_ * Nanoseconds(15625) + microseconds(lateUs);
        schedule.RenderPeriod(now, kPeriod, render, play);
    }
    void Periods(int count, long long startMs = 0) {
        for (int i = 0; i < count; ++i) {
            Period(startMs);
        }
    }

    FrameSchedule schedule{kRate, kBlock};
    // What was played, as "message@frame".
    std::vector<std::string> played;
    std::int64_t frame_ = 0;
    FrameSchedule::Render render = [this](int frames) { frame_ += frames; };
    FrameSchedule::Play play = [this](std::uint32_t message) {
        played.push_back(std::to_string(message) + "@" + std::to_string(frame_));
    };
};

TEST_F(FrameScheduleTest, BeforeAnyPeriodAMessageCannotWait) {
    EXPECT_FALSE(schedule.Place(1, milliseconds(100)));
}

TEST_F(FrameScheduleTest, LatencyIsTheLargestPeriodPlusTheMargin) {
    Period();
    EXPECT_EQ(schedule.latency(), kLatency);
    schedule.RenderPeriod(milliseconds(4), 2 * kPeriod, render, play);
    Period();
    EXPECT_EQ(schedule.latency(), milliseconds(8) + kStepLateMargin);
}

// Due at 3 ms, a message sounds at 13 ms: frame 832. A chord's notes play together, in order.
TEST_F(FrameScheduleTest, AStepsMessagesPlayTheLatencyAfterTheirDueTime) {
    Period();
    ASSERT_TRUE(schedule.Place(1, milliseconds(3)));
    ASSERT_TRUE(schedule.Place(2, milliseconds(3)));
    ASSERT_TRUE(schedule.Place(3, milliseconds(3)));
    ASSERT_TRUE(schedule.Place(4, milliseconds(2)));
    Periods(5);
    EXPECT_EQ(played, (std::vector<std::string>{"4@768", "1@832", "2@832", "3@832"}));
}

// The synthesizer starts notes only at its block edges: the nearest one is taken.
TEST_F(FrameScheduleTest, AMessagePlaysAtTheNearestBlockEdge) {
    struct Case {
        long long dueUs;
        std::int64_t frame;
    };
    for (const Case c :
         {Case{3000, 832}, Case{3400, 832}, Case{3499, 832}, Case{3500, 896}, Case{3900, 896}}) {
        FrameSchedule fresh{kRate, kBlock};
        std::int64_t position = 0;
        std::int64_t playedAt = -1;
        const FrameSchedule::Render count = [&position](int frames) { position += frames; };
        const FrameSchedule::Play note = [&](std::uint32_t) { playedAt = position; };
        fresh.RenderPeriod(Nanoseconds(0), kPeriod, count, note);
        ASSERT_TRUE(fresh.Place(1, microseconds(c.dueUs)));
        for (int i = 1; i < 5; ++i) {
            fresh.RenderPeriod(position * Nanoseconds(15625), kPeriod, count, note);
        }
        EXPECT_EQ(playedAt, c.frame) << "due " << c.dueUs << " us";
    }
}

// Periods that start late leave the clock where the earliest put it; placing stays exact.
TEST_F(FrameScheduleTest, LatePeriodsDoNotMoveTheClock) {
    Period();
    for (const long long lateUs : {2500, 900, 3100, 40, 1700}) {
        Period(0, lateUs);
    }
    ASSERT_TRUE(schedule.Place(1, milliseconds(21)));  // sounds at 31 ms
    for (int i = 0; i < 4; ++i) {
        Period(0, 2000);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"1@1984"}));
}

TEST_F(FrameScheduleTest, AMessageWhoseFrameIsRenderedAlreadyCannotWait) {
    Periods(4);                                        // frames up to 1024, 16 ms
    EXPECT_FALSE(schedule.Place(1, milliseconds(5)));  // would sound at 15 ms
    EXPECT_TRUE(schedule.Place(2, milliseconds(7)));   // at 17 ms
}

TEST_F(FrameScheduleTest, AMessageSentAtOnceComesAfterTheWaitingOnes) {
    Period();
    ASSERT_TRUE(schedule.Place(1, milliseconds(3)));
    ASSERT_TRUE(schedule.Place(2, milliseconds(5)));
    schedule.PlayAtOnce(3, play);
    Periods(5);
    EXPECT_EQ(played, (std::vector<std::string>{"1@256", "2@256", "3@256"}));
}

TEST_F(FrameScheduleTest, DroppedMessagesNeverPlay) {
    Period();
    ASSERT_TRUE(schedule.Place(1, milliseconds(3)));
    schedule.DropWaiting();
    Periods(5);
    EXPECT_TRUE(played.empty());
}

// After a pause in the periods the sound's clock is learned afresh from the next one.
TEST_F(FrameScheduleTest, APauseInThePeriodsRestartsTheClock) {
    Periods(2);
    Period(1000);                                        // frame 512 asked at 1008 ms
    ASSERT_TRUE(schedule.Place(1, milliseconds(1010)));  // sounds at 1020 ms: frame 512 + 12 ms
    Periods(4, 1000);
    EXPECT_EQ(played, (std::vector<std::string>{"1@1280"}));
}

TEST_F(FrameScheduleTest, WithoutAClockWaitingMessagesPlayAtOnceAndNewOnesCannotWait) {
    Period();
    ASSERT_TRUE(schedule.Place(1, milliseconds(3)));
    schedule.RenderUnclocked(kPeriod, render, play);
    EXPECT_EQ(played, (std::vector<std::string>{"1@256"}));
    EXPECT_FALSE(schedule.Place(2, milliseconds(20)));
}

}  // namespace
}  // namespace rollavox
