/*
 * Drives a repeating ticker with a fake clock and timer, so no test waits for real time. Each test
 * starts the ticker at 5000 ms, moves the clock and then checks the recorded tick times, the
 * timer's next due time or both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/FakeTime.h"
#include "windows/Ticker.h"

namespace rollavox {
namespace {

using testing::AdvanceTo;
using testing::FakeClock;
using testing::FakeTimer;
using testing::milliseconds;

class TickerTest : public ::testing::Test {
  protected:
    void SetUp() override { clock.Set(milliseconds(5000)); }

    void StartRecording(milliseconds interval) {
        ticker.Start(interval, [this] { ticks.push_back(clock.Now()); });
    }

    // The clock and timer must stay above the ticker, because members are initialised in
    // declaration order and it is built from them.
    FakeClock clock;
    FakeTimer timer;
    Ticker ticker{clock, timer};
    std::vector<Nanoseconds> ticks;
};

// The tick due exactly at the end time, 6000, counts too.
TEST_F(TickerTest, TicksFallDueAtWholeIntervalsFromTheStart) {
    StartRecording(milliseconds(200));
    AdvanceTo(clock, {&timer}, milliseconds(5000 + 1000));
    const std::vector<Nanoseconds> expected = {milliseconds(5200), milliseconds(5400),
                                               milliseconds(5600), milliseconds(5800),
                                               milliseconds(6000)};
    EXPECT_EQ(ticks, expected);
    EXPECT_TRUE(ticker.running());
}

// Each tick runs 30 ms late, yet the next is due at 9000, not 9030.
TEST_F(TickerTest, ALateTickDoesNotPushTheNextOnesBack) {
    StartRecording(milliseconds(1000));
    AdvanceTo(clock, {&timer}, milliseconds(5000 + 3500), milliseconds(30));
    const std::vector<Nanoseconds> expected = {milliseconds(6030), milliseconds(7030),
                                               milliseconds(8030)};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(timer.due(), milliseconds(9000));
}

// At 8700 the times 6000, 7000 and 8000 have passed; one tick covers them.
TEST_F(TickerTest, TicksMissedWhileBusyAreSkippedNotRunInABurst) {
    StartRecording(milliseconds(1000));
    clock.Set(milliseconds(5000 + 3700));  // the program was busy for 3.7 s
    ASSERT_TRUE(timer.FireIfDue(clock));
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(timer.due(), milliseconds(9000));
}

// Stopping inside the callback must also keep the timer from being armed again afterwards.
TEST_F(TickerTest, StoppedFromItsOwnTickItNeverTicksAgain) {
    ticker.Start(milliseconds(200), [this] {
        ticks.push_back(clock.Now());
        ticker.Stop();
    });
    AdvanceTo(clock, {&timer}, milliseconds(5000 + 2000));
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(ticker.running());
    EXPECT_FALSE(timer.due().has_value());
}

}  // namespace
}  // namespace rollavox
