/*
 * Runs the square wave tone through SDL's own audio path, with the driver chosen by environment
 * variables, so no sound card is needed. The variables have to be set before the tone is
 * constructed and stay set while it lives, which is why they are declared first. Sound starts and
 * stops on another thread, so the tests wait with Eventually() for a state. For the exact frames
 * they close the tone and then read what the disk driver wrote.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "ToneSignal.h"
#include "sound/tone/SquareWaveSynth.h"
#include "sound/tone/SquareWaveTone.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox::tone {
namespace {

using rollavox::testing::ScopedEnvironment;
using testing::CrossingFrequencyHz;
using testing::FindSounded;

constexpr int kRate = SquareWaveTone::kSampleRate;
// The same three milliseconds that SquareWaveSynth takes for a fade.
constexpr int kFadeFrames = kRate / 1000 * 3;

// SDL's disk driver writes what the callback renders into a file, in real time.
class DiskDriver {
  public:
    // Call this after the tone is closed, or the end of the sound may not be in the file yet. The
    // bytes are taken as raw floats in the machine's own order; a remainder shorter than a float
    // is dropped, and a file that cannot be opened gives no frames.
    std::vector<float> ReadFrames() const {
        std::ifstream in(file_, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<float> frames(bytes.size() / sizeof(float));
        std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(float));
        return frames;
    }

  private:
    // The order of these members matters: the file's path needs the folder, and the second
    // variable needs the path. Destruction runs backwards, so the environment is restored before
    // the folder goes.
    rollavox::testing::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "tone.raw";
    ScopedEnvironment driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnvironment output_{"SDL_DISKAUDIOFILE", file_.string()};
};

// Waits, with a generous limit for a busy machine, until the condition holds.
bool Eventually(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds costs no wait. A
        // state much shorter than the 1 ms pause could be missed.
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(SquareWaveTone, WithoutASoundCardEveryCallIsHarmless) {
    // SDL knows no driver of this name, so opening audio fails even on a machine with a sound
    // card.
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    SquareWaveTone tone;
    EXPECT_FALSE(tone.ok());
    EXPECT_EQ(tone.kind(), ToneOutKind::SquareWave);
    tone.StartTone(440);
    tone.PlayTone(262, 100);
    tone.StopTone();
    tone.StopTone();
    tone.SilenceNow();
    EXPECT_FALSE(tone.sounding());
}

TEST(SquareWaveTone, OpensSdlsDummyDriverAndPlaysATimedTone) {
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    SquareWaveTone tone;
    ASSERT_TRUE(tone.ok());
    EXPECT_FALSE(tone.sounding());
    tone.PlayTone(440, 50);
    // The start has to be seen first: before it the tone is not sounding either, and the wait for
    // its end would pass at once.
    EXPECT_TRUE(Eventually([&] { return tone.sounding(); }));
    EXPECT_TRUE(Eventually([&] { return !tone.sounding(); }));
}

// The stream costs the sound server and an audio thread their time even when silent: it opens
// for a tone and closes after the quiet, and a held tone keeps it open however long it sounds.
TEST(SquareWaveTone, TheStreamIsOpenOnlyAroundTones) {
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    constexpr std::chrono::milliseconds kQuiet{50};
    SquareWaveTone tone(kQuiet);
    ASSERT_TRUE(tone.ok());
    EXPECT_TRUE(Eventually([&] { return !tone.streamOpen(); }));

    // The second round shows that a stream closed after the quiet opens again for a later tone.
    for (int round = 0; round < 2; ++round) {
        tone.StartTone(440);
        EXPECT_TRUE(Eventually([&] { return tone.sounding(); }));
        // Four times the quiet period, so a stream that counted from the start of the tone, not
        // from its end, would be closed by now.
        std::this_thread::sleep_for(4 * kQuiet);
        EXPECT_TRUE(tone.streamOpen());
        EXPECT_TRUE(tone.sounding());
        tone.StopTone();
        EXPECT_TRUE(Eventually([&] { return !tone.streamOpen(); }));
    }
    tone.PlayTone(262, 20);
    EXPECT_TRUE(Eventually([&] { return tone.sounding(); }));
    EXPECT_TRUE(Eventually([&] { return !tone.streamOpen(); }));
}

TEST(SquareWaveTone, ATimedToneReachesTheSoundCardWhole) {
    const DiskDriver disk;
    {
        SquareWaveTone tone;
        ASSERT_TRUE(tone.ok());
        tone.PlayTone(440, 100);
        ASSERT_TRUE(Eventually([&] { return tone.sounding(); }));
        ASSERT_TRUE(Eventually([&] { return !tone.sounding(); }));
    }
    const std::vector<float> frames = disk.ReadFrames();
    const auto sounded = FindSounded(frames);
    ASSERT_LT(sounded.begin, sounded.end);
    // From the first frame (the zero of the rising edge) to the last of the fade-out.
    EXPECT_EQ(sounded.end - sounded.begin, static_cast<std::size_t>(kRate / 10 + kFadeFrames - 2));
    const auto tone = std::span(frames).subspan(sounded.begin, sounded.end - sounded.begin);
    EXPECT_NEAR(CrossingFrequencyHz(tone, kRate), 440, 0.05);
}

TEST(SquareWaveTone, ClosingFadesASoundingToneOut) {
    const DiskDriver disk;
    {
        SquareWaveTone tone;
        ASSERT_TRUE(tone.ok());
        tone.StartTone(262);
        ASSERT_TRUE(Eventually([&] { return tone.sounding(); }));
    }
    const std::vector<float> frames = disk.ReadFrames();
    const auto sounded = FindSounded(frames);
    ASSERT_LT(sounded.begin, sounded.end);
    EXPECT_LT(sounded.end, frames.size());  // silence was written after the tone
    // A tone cut off at full level would end near 0.032. One frame alone could lie on an edge of
    // the wave and be small by chance, so the one before it is checked as well.
    EXPECT_LT(std::abs(frames[sounded.end - 1]), 0.001f);
    EXPECT_LT(std::abs(frames[sounded.end - 2]), 0.001f);
}

}  // namespace
}  // namespace rollavox::tone
