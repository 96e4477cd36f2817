/*
 * Checks which output is chosen when no speaker device can be opened: the square wave, whether or
 * not SDL finds a driver. Both tests skip themselves where a real speaker device would win.
 */
#include <gtest/gtest.h>

#include "sound/tone/ToneEventDevice.h"
#include "sound/tone/ToneOutFactory.h"
#include "support/ScopedEnvironment.h"

namespace rollavox::tone {
namespace {

using rollavox::testing::ScopedEnvironment;

// These cases are about the sound card; a machine with a writable speaker device takes that.
bool HasSpeakerDevice() {
    // The descriptor is a temporary, so the device is closed again before the test goes on.
    return OpenToneEventDevice().valid();
}

TEST(ToneOutFactory, FallsBackToTheSquareWave) {
    if (HasSpeakerDevice()) {
        GTEST_SKIP() << "this machine has a PC speaker device";
    }
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    const auto tone = OpenBestToneOut();
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->kind(), ToneOutKind::SquareWave);
    EXPECT_TRUE(tone->ok());
}

TEST(ToneOutFactory, WithNoOutputAtAllTheToneIsSilentAndHarmless) {
    if (HasSpeakerDevice()) {
        GTEST_SKIP() << "this machine has a PC speaker device";
    }
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    const auto tone = OpenBestToneOut();
    // Even with nothing to play on, the caller gets an object. It learns of the failure from ok()
    // and needs no null check before its calls.
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->kind(), ToneOutKind::SquareWave);
    EXPECT_FALSE(tone->ok());
    tone->StartTone(440);
    tone->PlayTone(440, 10);
    tone->StopTone();
    tone->SilenceNow();
}

}  // namespace
}  // namespace rollavox::tone
