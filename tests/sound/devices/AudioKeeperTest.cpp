// The keeper of the synthesizer's audio output on a clock the test moves, with an output that
// plays, stops and comes back as the test says.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "sound/devices/AudioKeeper.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using Clock = AudioKeeper::Clock;

class FakeAudio final : public KeptAudio {
  public:
    std::uint64_t periodsPlayed() const override { return periods; }
    void Drop() override { ++drops; }
    bool Reopen() override {
        ++reopenTries;
        return serverBack;
    }
    void PlaySilently(std::chrono::nanoseconds span) override { silentlyPlayed += span; }

    std::uint64_t periods = 0;
    bool serverBack = false;
    int drops = 0;
    int reopenTries = 0;
    std::chrono::nanoseconds silentlyPlayed{0};
};

class AudioKeeperTest : public ::testing::Test {
  protected:
    // Moves the clock on in looks 100 ms apart, as the keeper's thread makes them; the output
    // plays a period between looks while `playing`.
    void Run(std::chrono::milliseconds span, bool playing) {
        for (auto end = now_ + span; now_ < end;) {
            now_ += kLook;
            if (playing) {
                ++audio_.periods;
            }
            keeper_.Check(now_);
        }
    }

    static constexpr std::chrono::milliseconds kLook{100};
    FakeAudio audio_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point now_ = start_;
    AudioKeeper keeper_{audio_, now_};
};

TEST_F(AudioKeeperTest, AnOutputThatPlaysOrPausesBrieflyIsLeftAlone) {
    Run(5s, true);
    Run(1500ms, false);  // a busy machine
    Run(5s, true);
    EXPECT_FALSE(keeper_.lost());
    EXPECT_EQ(audio_.drops, 0);
    EXPECT_EQ(audio_.reopenTries, 0);
    EXPECT_EQ(audio_.silentlyPlayed, 0ns);
}

// Two seconds without a period: the driver is dropped once, the time since it last asked is
// played into nowhere, and it is opened again at once and then once a second.
TEST_F(AudioKeeperTest, AnOutputThatStopsIsDroppedAndTriedAgainEverySecond) {
    Run(1s, true);
    const auto lastHeard = now_;
    Run(2s, false);
    EXPECT_TRUE(keeper_.lost());
    EXPECT_EQ(audio_.drops, 1);
    EXPECT_EQ(audio_.reopenTries, 1);
    EXPECT_EQ(audio_.silentlyPlayed, now_ - lastHeard);

    Run(5s, false);
    EXPECT_TRUE(keeper_.lost());
    EXPECT_EQ(audio_.drops, 1);
    EXPECT_EQ(audio_.reopenTries, 6);
    EXPECT_EQ(audio_.silentlyPlayed, now_ - lastHeard);
}

// Once the server is back the output plays again, nothing more is played into nowhere, and a
// later stop is noticed anew.
TEST_F(AudioKeeperTest, AnOutputOpenedAgainIsWatchedAnew) {
    Run(1s, true);
    Run(3s, false);
    ASSERT_TRUE(keeper_.lost());
    audio_.serverBack = true;
    Run(1s, false);
    EXPECT_FALSE(keeper_.lost());
    const int tries = audio_.reopenTries;
    const auto silently = audio_.silentlyPlayed;

    Run(10s, true);
    EXPECT_FALSE(keeper_.lost());
    EXPECT_EQ(audio_.reopenTries, tries);
    EXPECT_EQ(audio_.silentlyPlayed, silently);

    audio_.serverBack = false;
    Run(2s, false);
    EXPECT_TRUE(keeper_.lost());
    EXPECT_EQ(audio_.drops, 2);
}

// A reopened driver that never asks for sound is as lost as the first.
TEST_F(AudioKeeperTest, AReopenedOutputThatNeverPlaysIsLostAgain) {
    Run(3s, false);
    ASSERT_TRUE(keeper_.lost());
    audio_.serverBack = true;
    Run(1s, false);
    ASSERT_FALSE(keeper_.lost());
    audio_.serverBack = false;
    Run(2s, false);
    EXPECT_TRUE(keeper_.lost());
    EXPECT_EQ(audio_.drops, 2);
}

// A server that restarted before the stop was noticed takes the sound back at once.
TEST_F(AudioKeeperTest, AServerAlreadyBackIsReopenedAtOnce) {
    audio_.serverBack = true;
    Run(2s, false);
    EXPECT_FALSE(keeper_.lost());
    EXPECT_EQ(audio_.drops, 1);
    EXPECT_EQ(audio_.reopenTries, 1);
}

}  // namespace
}  // namespace rollavox
