#include <gtest/gtest.h>

#include <vector>

#include "playback/StepClock.h"
#include "support/FakeTime.h"

namespace rollavox {
namespace {

using testing::AdvanceTo;
using testing::milliseconds;

class StepClockTest : public ::testing::Test {
  protected:
    StepClockTest() {
        clock.SetTickHandler([this](StepMode mode, int passedOver) {
            ticks.push_back(std::chrono::duration_cast<milliseconds>(time.Now()).count());
            modes.push_back(mode);
            passed.push_back(passedOver);
            if (onTick) {
                onTick();
            }
        });
    }
    void RunUntil(long long ms, milliseconds lateness = milliseconds(0)) {
        AdvanceTo(time, {&timer}, milliseconds(ms), lateness);
    }

    testing::FakeClock time;
    testing::FakeTimer timer;
    StepClock clock{time, timer};
    std::vector<long long> ticks;
    std::vector<StepMode> modes;
    std::vector<int> passed;
    std::function<void()> onTick;
};

TEST_F(StepClockTest, TicksOneIntervalApartFromTheStart) {
    clock.SetIntervalMs(250);
    time.Set(milliseconds(1000));
    clock.Start(StepMode::Accompaniment);
    RunUntil(1800);
    EXPECT_EQ(ticks, (std::vector<long long>{1250, 1500, 1750}));
    EXPECT_EQ(modes, std::vector<StepMode>(3, StepMode::Accompaniment));
}

TEST_F(StepClockTest, LateTicksDoNotAddUp) {
    clock.SetIntervalMs(20);
    clock.Start(StepMode::Melody);
    RunUntil(200'000, milliseconds(3));  // every tick served 3 ms late
    ASSERT_EQ(ticks.size(), 9999u);
    for (std::size_t n = 0; n < ticks.size(); ++n) {
        ASSERT_EQ(ticks[n], 20 * static_cast<long long>(n + 1) + 3) << "tick " << n;
    }
}

// What a tick's messages are stamped with: its slot on the grid, not when its timer ran, and
// after a new interval the grid counts on from the last tick.
TEST_F(StepClockTest, DueTimeIsTheSlotOfTheTickBeingHandled) {
    std::vector<long long> dues;
    onTick = [this, &dues] {
        dues.push_back(std::chrono::duration_cast<milliseconds>(clock.dueTime()).count());
        if (dues.size() == 2) {
            clock.SetIntervalMs(50);
        }
    };
    clock.SetIntervalMs(100);
    time.Set(milliseconds(1000));
    clock.Start(StepMode::Accompaniment);
    RunUntil(1330, milliseconds(7));
    EXPECT_EQ(ticks, (std::vector<long long>{1107, 1207, 1257, 1307}));
    EXPECT_EQ(dues, (std::vector<long long>{1100, 1200, 1250, 1300}));
}

// The first tick, due at 100 ms, holds the program up until `heldUntil`.
struct HoldUp {
    const char* name;
    long long heldUntil;
    std::vector<long long> ticks;
    std::vector<int> passed;
};

TEST_F(StepClockTest, AHoldUpIsCaughtUpOrPassedOverAndTheTimeIsKept) {
    const HoldUp cases[] = {
        // A late step plays at once; the next one keeps its own time.
        {"late by 60 ms", 260, {100, 260, 300, 400, 500}, {0, 0, 0, 0, 0}},
        // Under half a second behind, every step missed plays, one after the other.
        {"behind by 440 ms", 640, {100, 640, 640, 640, 640, 640, 700}, {0, 0, 0, 0, 0, 0, 0}},
        // A two-second stall: the steps due meanwhile are passed over, the one due now plays.
        {"stalled for 2 s", 2130, {100, 2130, 2200, 2300}, {0, 19, 0, 0}},
    };
    for (const HoldUp& row : cases) {
        SCOPED_TRACE(row.name);
        ticks.clear();
        passed.clear();
        clock.SetIntervalMs(100);
        time.Set(milliseconds(0));
        clock.Start(StepMode::Accompaniment);
        onTick = [&] {
            if (ticks.size() == 1) {
                time.Set(milliseconds(row.heldUntil));
            }
        };
        RunUntil(row.ticks.back() + 50);
        clock.Stop();
        EXPECT_EQ(ticks, row.ticks);
        EXPECT_EQ(passed, row.passed);
    }
}

TEST_F(StepClockTest, AStallEndsOnTheStepDueNowWhateverTheInterval) {
    // 20 ms steps, the program asleep from 40 ms to 2.5 s: step 125 is due at 2500 ms.
    clock.SetIntervalMs(20);
    clock.Start(StepMode::Melody);
    RunUntil(40);
    time.Set(milliseconds(2507));
    RunUntil(2550);
    EXPECT_EQ(ticks, (std::vector<long long>{20, 40, 2507, 2520, 2540}));
    EXPECT_EQ(passed, (std::vector<int>{0, 0, 122, 0, 0}));
}

TEST_F(StepClockTest, StopCancelsAndStartReanchors) {
    clock.SetIntervalMs(100);
    clock.Start(StepMode::Accompaniment);
    RunUntil(150);
    clock.Stop();
    EXPECT_FALSE(clock.runningMode().has_value());
    RunUntil(1000);
    clock.Start(StepMode::Melody);
    RunUntil(1250);
    EXPECT_EQ(ticks, (std::vector<long long>{100, 1100, 1200}));
    EXPECT_EQ(clock.runningMode(), StepMode::Melody);
}

TEST_F(StepClockTest, NewIntervalCountsFromTheLastTick) {
    clock.SetIntervalMs(100);
    clock.Start(StepMode::Accompaniment);
    RunUntil(230);
    clock.SetIntervalMs(50);
    RunUntil(360);
    EXPECT_EQ(ticks, (std::vector<long long>{100, 200, 250, 300, 350}));
}

TEST_F(StepClockTest, ANewIntervalAfterAStallCountsFromTheStepPlayed) {
    clock.SetIntervalMs(100);
    clock.Start(StepMode::Accompaniment);
    RunUntil(100);
    time.Set(milliseconds(1830));  // asleep: step 18, due at 1800, plays late
    RunUntil(1830);
    clock.SetIntervalMs(250);
    RunUntil(2400);
    EXPECT_EQ(ticks, (std::vector<long long>{100, 1830, 2050, 2300}));
    EXPECT_EQ(passed, (std::vector<int>{0, 16, 0, 0}));
}

TEST_F(StepClockTest, IntervalIsHeldToWhatATimerCanRun) {
    const std::pair<long long, int> cases[] = {{-1, 1},        {0, 1},         {1, 1},
                                               {65535, 65535}, {70000, 65535}, {-5000000000LL, 1}};
    for (const auto& [asked, held] : cases) {
        clock.SetIntervalMs(asked);
        EXPECT_EQ(clock.intervalMs(), held) << asked;
    }
}

TEST_F(StepClockTest, ATickThatFallsDueDuringAnotherWaitsForIt) {
    clock.SetIntervalMs(100);
    clock.Start(StepMode::Accompaniment);
    int nested = 0;
    onTick = [&] {
        EXPECT_EQ(nested, 0) << "a tick ran inside another";
        if (ticks.size() == 1) {
            // While the first tick handles events, PAUSE and PLAY restart the clock and its
            // next slot falls due: it runs once this tick is done, not inside it.
            clock.Stop();
            clock.Start(StepMode::Accompaniment);
            time.Set(milliseconds(205));
            ++nested;
            timer.FireIfDue(time);
            --nested;
        }
    };
    RunUntil(420);
    EXPECT_EQ(ticks, (std::vector<long long>{100, 205, 300, 400}));
}

TEST_F(StepClockTest, GenerationTellsATickThatItsRunWasStopped) {
    clock.Start(StepMode::Accompaniment);
    const auto run = clock.generation();
    EXPECT_TRUE(clock.IsCurrentRun(run));
    clock.Stop();
    clock.Start(StepMode::Accompaniment);
    EXPECT_FALSE(clock.IsCurrentRun(run));
}

}  // namespace
}  // namespace rollavox
