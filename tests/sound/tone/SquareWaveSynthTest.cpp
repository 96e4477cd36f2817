/*
 * Renders tones from the square wave synth into plain buffers and measures pitch, level, aliasing
 * and fades to the frame. A test applies a command, calls Render() and examines the frames with
 * the ToneSignal helpers. The synth carries its wave and fade from one call to the next, so
 * successive buffers are one unbroken signal, and a command applied between them takes effect on
 * the first frame of the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "ToneSignal.h"
#include "sound/tone/SquareWaveSynth.h"

namespace rollavox::tone {
namespace {

using testing::CrossingFrequencyHz;
using testing::FindSounded;
using testing::LargestStep;
using testing::Peak;
using testing::WorstAliasDb;

constexpr int kRate = 48000;
constexpr float kLevel = SquareWaveSynth::kLevel;

int Frames(int ms) {
    // Exact because the rate is a whole number of frames per millisecond: 48 * 500 = 24000.
    return kRate / 1000 * ms;
}

std::vector<float> Render(SquareWaveSynth& synth, int frames) {
    std::vector<float> out(frames);
    synth.Render(out);
    return out;
}

// The level of the fade at a position: the raised cosine from 0 to fadeFrames.
float FadeGain(int position, int fadeFrames) {
    // Gives 0 at position 0, 0.5 halfway and 1 at fadeFrames. It falls as it rises, so the tests
    // count positions backwards for a fade-out.
    const double x = static_cast<double>(position) / fadeFrames;
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
}

TEST(SquareWaveSynth, FadesTakeThreeMilliseconds) {
    EXPECT_EQ(SquareWaveSynth(kRate).fadeFrames(), 144);
    // 44100 Hz makes 132.3 frames in 3 ms, and the fraction is dropped.
    EXPECT_EQ(SquareWaveSynth(44100).fadeFrames(), 132);
}

TEST(SquareWaveSynth, SoundsTheAskedFrequency) {
    for (const float hz : {49.0f, 262.0f, 440.0f, 880.0f, 1308.0f}) {
        SquareWaveSynth synth(kRate);
        synth.Apply(ToneCommand::Start(hz));
        const std::vector<float> out = Render(synth, kRate);
        EXPECT_NEAR(CrossingFrequencyHz(out, kRate), hz, 0.05) << hz << " Hz";
    }
}

// About -30 dBFS by peak and by RMS alike, as a square should be: the loudness of a
// synthesizer melody note, not the 16 dB above it the speaker once had.
TEST(SquareWaveSynth, HoldsTheLevelOfASynthesizerNote) {
    const auto rmsDb = [](std::span<const float> frames) {
        double sum = 0;
        for (const float frame : frames) {
            sum += double{frame} * frame;
        }
        // The sum is already of squares, so the factor is 10, not 20. A full square at 0.032 gives
        // 10 * log10(0.001024), about -29.9 dB, the same as its peak.
        return 10.0 * std::log10(sum / static_cast<double>(frames.size()));
    };
    EXPECT_FLOAT_EQ(kLevel, 0.032f);
    // The last pitch lies above half the sample rate, and even there the peak has to reach the
    // level without passing it.
    for (const float hz : {49.0f, 262.0f, 440.0f, 1308.0f, 100'000.0f}) {
        SquareWaveSynth synth(kRate);
        synth.Apply(ToneCommand::Start(hz));
        const std::vector<float> out = Render(synth, Frames(500));
        EXPECT_NEAR(Peak(out), kLevel, 1e-6) << hz << " Hz";
        // Past the fade-in. Far above any note the smoothed edges leave a rounder, softer wave.
        if (hz < 2000) {
            EXPECT_NEAR(rmsDb(std::span(out).subspan(Frames(100))), -29.9, 0.3) << hz << " Hz";
        }
    }
}

TEST(SquareWaveSynth, TheTopNoteHardlyAliases) {
    // A naive square at these pitches folds harmonics back at about -31 dB below 5 kHz.
    for (const float hz : {880.0f, 1308.0f}) {
        SquareWaveSynth synth(kRate);
        synth.Apply(ToneCommand::Start(hz));
        const std::vector<float> out = Render(synth, 2 * kRate);
        // Skips the first second with its fade-in, whose changing level would spread the harmonics
        // and pass for aliasing.
        const std::span<const float> steady = std::span(out).subspan(kRate);
        EXPECT_LT(WorstAliasDb(steady, kRate, hz, 5000), -45) << hz << " Hz";
    }
}

TEST(SquareWaveSynth, StartsWithARampNotAClick) {
    // At 72 Hz the whole fade lies on the first half period's flat top, so it shows as is.
    SquareWaveSynth synth(kRate);
    // Half a period at 72 Hz is 333 frames, more than the 288 rendered, so no second edge disturbs
    // the comparison.
    const int fade = synth.fadeFrames();
    synth.Apply(ToneCommand::Start(72));
    const std::vector<float> out = Render(synth, 2 * fade);
    EXPECT_EQ(out[0], 0.0f);  // the rising edge itself, smoothed to its middle
    for (int i = 1; i < fade; ++i) {
        EXPECT_NEAR(out[i], kLevel * FadeGain(i + 1, fade), 1e-6) << "frame " << i;
    }
    EXPECT_EQ(out[fade], kLevel);
    // A raised cosine is steepest in its middle, where it climbs pi / (2 * fade) of the level per
    // frame, here about 0.00035. A click would be a far larger step.
    EXPECT_LE(LargestStep(out), kLevel * std::numbers::pi / (2 * fade) + 1e-6);
}

TEST(SquareWaveSynth, FirstAndLastSoundedFramesAreNearlySilent) {
    for (const float hz : {72.0f, 440.0f, 1308.0f}) {
        SquareWaveSynth synth(kRate);
        synth.Apply(ToneCommand::Play(hz, 50));
        const std::vector<float> out = Render(synth, Frames(100));
        const auto sounded = FindSounded(out);
        ASSERT_LT(sounded.begin, sounded.end) << hz << " Hz";
        // Frame 0 is zero on the edge itself, so the first sounded frame can be the second of the
        // fade, with gain FadeGain(2, 144), about 0.0005.
        const float quietest = kLevel * FadeGain(2, synth.fadeFrames()) + 1e-7f;
        EXPECT_LE(std::abs(out[sounded.begin]), quietest) << hz << " Hz";
        EXPECT_LE(std::abs(out[sounded.end - 1]), quietest) << hz << " Hz";
    }
}

TEST(SquareWaveSynth, PlayToneEndsAfterItsDurationToTheFrame) {
    for (const int ms : {10, 100, 1234}) {
        SquareWaveSynth played(kRate);
        SquareWaveSynth held(kRate);
        const int fade = played.fadeFrames();
        played.Apply(ToneCommand::Play(440, ms));
        // The held tone gets the same pitch at the same moment, so up to the end of the duration
        // both waves must agree bit for bit, and after it they differ by the fade alone.
        held.Apply(ToneCommand::Start(440));
        const int duration = Frames(ms);
        const std::vector<float> out = Render(played, duration + 2 * fade);
        const std::vector<float> reference = Render(held, duration + 2 * fade);

        for (int i = 0; i < duration; ++i) {
            ASSERT_EQ(out[i], reference[i]) << ms << " ms, frame " << i;
        }
        // The fade-out starts on the frame the duration ends.
        for (int k = 0; k < fade - 1; ++k) {
            ASSERT_NEAR(out[duration + k], reference[duration + k] * FadeGain(fade - 1 - k, fade),
                        1e-7)
                << ms << " ms, fade frame " << k;
        }
        // Fade frame k has position 143 - k, so the last of the 144 is exactly zero and the sound
        // ends one frame earlier. For 100 ms that is 4800 + 143 = 4943.
        EXPECT_EQ(FindSounded(out).end, static_cast<std::size_t>(duration + fade - 1)) << ms;
        EXPECT_TRUE(played.silent()) << ms;
    }
}

TEST(SquareWaveSynth, AToneShorterThanTheFadeFallsBackFromWhereItGot) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Play(440, 1));
    const std::vector<float> out = Render(synth, Frames(10));
    const int duration = Frames(1);
    // In 48 frames the fade gets to position 48 of 144. It falls from there through 47 to 1, so
    // the sound ends at 48 + 47 = 95 frames. The gain at position 48 is 0.25, which limits the
    // peak to a quarter of the level.
    EXPECT_EQ(FindSounded(out).end, static_cast<std::size_t>(2 * duration - 1));
    EXPECT_LE(Peak(out), kLevel * FadeGain(duration, synth.fadeFrames()) + 1e-7f);
}

TEST(SquareWaveSynth, StopSilencesWithinTheFade) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Start(440));
    Render(synth, Frames(200));
    synth.Apply(ToneCommand::Stop());
    const std::vector<float> out = Render(synth, Frames(50));
    EXPECT_EQ(FindSounded(out).end, static_cast<std::size_t>(synth.fadeFrames() - 1));
    EXPECT_TRUE(synth.silent());
}

TEST(SquareWaveSynth, StopWhenSilentIsHarmless) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Stop());
    synth.Apply(ToneCommand::Stop());
    const std::vector<float> out = Render(synth, Frames(10));
    // FindSounded() answers with the buffer's size when no frame differs from zero.
    EXPECT_EQ(FindSounded(out).begin, out.size());
    EXPECT_TRUE(synth.silent());
}

TEST(SquareWaveSynth, NoFrequencyIsSilence) {
    const struct {
        const char* name;
        ToneCommand command;
    } cases[] = {
        {"start at -1", ToneCommand::Start(-1)},
        {"play at -1", ToneCommand::Play(-1, 500)},
        {"start at 0", ToneCommand::Start(0)},
    };
    for (const auto& [name, command] : cases) {
        SquareWaveSynth synth(kRate);
        synth.Apply(command);
        const std::vector<float> out = Render(synth, Frames(100));
        EXPECT_EQ(FindSounded(out).begin, out.size()) << name;
    }
}

TEST(SquareWaveSynth, NoFrequencyStopsASoundingTone) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Start(440));
    Render(synth, Frames(100));
    // Has to act just like Stop(): a fade-out from full level whose last sounded frame is number
    // 142, not a cut and not a tone that goes on.
    synth.Apply(ToneCommand::Start(-1));
    const std::vector<float> out = Render(synth, Frames(50));
    EXPECT_EQ(FindSounded(out).end, static_cast<std::size_t>(synth.fadeFrames() - 1));
}

TEST(SquareWaveSynth, ANewToneReplacesTheOldWithoutAGap) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Start(440));
    // Ends in mid half-period, where a restarted wave would begin with an edge.
    const std::vector<float> before = Render(synth, Frames(501));
    // 501 ms hold 220.44 periods of 440 Hz, so the wave stands on its upper flat top here. A
    // restarted wave would begin at 0, a step of 0.032 where less than 0.01 is allowed. A
    // restarted fade would have reached about 15 % of the level in the 36 frames whose peak is
    // checked.
    synth.Apply(ToneCommand::Start(880));
    const std::vector<float> after = Render(synth, Frames(500));

    EXPECT_NEAR(CrossingFrequencyHz(before, kRate), 440, 0.05);
    EXPECT_NEAR(CrossingFrequencyHz(after, kRate), 880, 0.05);
    // Still at full level right after the change: no fade-out and fade-in in between.
    EXPECT_EQ(Peak(std::span(after).first(synth.fadeFrames() / 4)), kLevel);
    // The wave goes on from where it was: the change adds no edge of its own.
    EXPECT_LT(std::abs(after.front() - before.back()), 0.01f);
}

TEST(SquareWaveSynth, ANewPlayToneTakesOverTheDuration) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Play(440, 1000));
    Render(synth, Frames(100));
    synth.Apply(ToneCommand::Play(880, 100));
    const std::vector<float> out = Render(synth, Frames(300));
    // The 100 ms count from the second command, not from the first: 4800 + 143 = 4943 frames into
    // this buffer.
    EXPECT_EQ(FindSounded(out).end, static_cast<std::size_t>(Frames(100) + synth.fadeFrames() - 1));
    EXPECT_NEAR(CrossingFrequencyHz(std::span(out).first(Frames(100)), kRate), 880, 0.5);
}

TEST(SquareWaveSynth, StartToneCancelsThePlayedToneEnd) {
    SquareWaveSynth synth(kRate);
    synth.Apply(ToneCommand::Play(440, 100));
    Render(synth, Frames(50));
    // The played tone had 50 ms left, so an end that was not cancelled would fall early in the
    // second rendered here.
    synth.Apply(ToneCommand::Start(660));
    const std::vector<float> out = Render(synth, kRate);
    EXPECT_EQ(FindSounded(out).end, out.size());
    EXPECT_NEAR(CrossingFrequencyHz(out, kRate), 660, 0.05);
}

TEST(SquareWaveSynth, AToneDuringTheFadeOutRisesAgainFromThere) {
    // At 36 Hz all of this lies on one flat top of the wave.
    SquareWaveSynth synth(kRate);
    // Half a period at 36 Hz is 666 whole frames, and the three renders take 240 + 72 + 144 = 456.
    synth.Apply(ToneCommand::Start(36));
    Render(synth, Frames(5));
    synth.Apply(ToneCommand::Stop());
    const std::vector<float> falling = Render(synth, synth.fadeFrames() / 2);
    synth.Apply(ToneCommand::Start(36));
    const std::vector<float> rising = Render(synth, synth.fadeFrames());
    // Halfway down the gain is 0.5. A fade that began again from zero would jump by 0.016, while
    // one step of the fade is at most about 0.00035. From there 72 frames lead back to full level,
    // so the 144 rendered are enough.
    EXPECT_LE(std::abs(rising.front() - falling.back()),
              kLevel * std::numbers::pi / (2 * synth.fadeFrames()) + 1e-6);
    EXPECT_EQ(rising.back(), kLevel);
}

}  // namespace
}  // namespace rollavox::tone
