/*
 * Checks how tone requests are normalized into commands and how a slot hands them from one thread
 * to another. Start() and Play() turn requests that cannot sound into Stop(), so a receiver meets
 * one form of silence. The slot holds a single command: Post() replaces what is there, and Take()
 * empties it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <thread>

#include "sound/tone/ToneCommand.h"
#include "sound/tone/ToneCommandSlot.h"

namespace rollavox::tone {
namespace {

using Kind = ToneCommand::Kind;

TEST(ToneCommand, NoFrequencyOrNoDurationIsSilence) {
    const struct {
        const char* name;
        ToneCommand command;
    } cases[] = {
        {"start at -1", ToneCommand::Start(-1)},
        {"start at 0", ToneCommand::Start(0)},
        {"start at NaN", ToneCommand::Start(std::nanf(""))},
        {"play at -1", ToneCommand::Play(-1, 500)},
        {"play for 0 ms", ToneCommand::Play(440, 0)},
        {"play for -5 ms", ToneCommand::Play(440, -5)},
    };
    for (const auto& [name, command] : cases) {
        EXPECT_EQ(command, ToneCommand::Stop()) << name;
    }
}

TEST(ToneCommand, AudibleCommandsKeepTheirValues) {
    EXPECT_EQ(ToneCommand::Start(261.5f), (ToneCommand{Kind::Start, 261.5f, 0}));
    EXPECT_EQ(ToneCommand::Play(1308, 2000), (ToneCommand{Kind::Play, 1308, 2000}));
    // Longer durations are cut to the maximum, not refused.
    EXPECT_EQ(ToneCommand::Play(49, INT_MAX).durationMs, ToneCommand::kMaxDurationMs);
}

TEST(ToneCommandSlot, GivesBackWhatWasPostedOnce) {
    const ToneCommand commands[] = {
        ToneCommand::Stop(),
        ToneCommand::Start(0.001f),
        ToneCommand::Start(261.625f),
        ToneCommand::Play(1308, 1),
        ToneCommand::Play(49.5f, ToneCommand::kMaxDurationMs),
    };
    // One slot serves all the commands, so anything left over from an earlier one would show up in
    // a later round.
    ToneCommandSlot slot;
    for (const auto& command : commands) {
        EXPECT_FALSE(slot.pending());
        slot.Post(command);
        EXPECT_TRUE(slot.pending());
        EXPECT_EQ(slot.Take(), command);
        EXPECT_EQ(slot.Take(), std::nullopt);
    }
}

TEST(ToneCommandSlot, TheLatestCommandWins) {
    ToneCommandSlot slot;
    slot.Post(ToneCommand::Start(440));
    slot.Post(ToneCommand::Stop());
    slot.Post(ToneCommand::Play(660, 2000));
    EXPECT_EQ(slot.Take(), ToneCommand::Play(660, 2000));
    EXPECT_FALSE(slot.pending());
}

TEST(ToneCommandSlot, ACommandIsNeverTornBetweenThreads) {
    // The two differ in kind, pitch and duration, so a mixture such as Play at 1308.5 Hz equals
    // neither of them.
    const ToneCommand first = ToneCommand::Play(49, 1);
    const ToneCommand second = ToneCommand::Start(1308.5f);
    ToneCommandSlot slot;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int i = 0; i < 200'000; ++i) {
            slot.Post(i % 2 == 0 ? first : second);
        }
        done = true;
    });
    int taken = 0;
    // The order of the two checks matters. The flag is set after the last Post(), so once it is
    // seen, a command still in the slot is seen too and gets taken. At least one is therefore
    // taken, however the threads are scheduled.
    while (!done || slot.pending()) {
        if (const auto command = slot.Take()) {
            ASSERT_TRUE(*command == first || *command == second);
            ++taken;
        }
    }
    poster.join();
    EXPECT_GT(taken, 0);
}

}  // namespace
}  // namespace rollavox::tone
