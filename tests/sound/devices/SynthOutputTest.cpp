// The built-in synthesizer driven offline, judged by the sound it renders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/AudioMeasures.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/SynthOutput.h"
#include "sound/devices/TestSynth.h"
#include "support/FakeTime.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using devices::testing::CaseName;
using devices::testing::FundamentalHz;
using devices::testing::HarmonicProfile;
using devices::testing::kTimGM6mb;
using devices::testing::MonoMix;
using devices::testing::NamedCase;
using devices::testing::OfflineTimGM6mb;
using devices::testing::ProfileDistance;
using devices::testing::Rms;

// Within 2 %: a semitone away is 5.9 %.
constexpr double kPitchTolerance = 0.02;
constexpr int kVelocity = 100;
// Sounds undiminished for as long as a note is held, so whatever is heard after a reset was
// left on by it.
constexpr int kChurchOrgan = 19;

// Equal temperament from A4, note 69, at 440 Hz. The note is a double so that a bend can be added
// to it: 69 + 2 semitones gives about 493.88 Hz.
double NoteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// The channel goes into the low four bits of the status byte, so channel 3 gives 0x93. It must
// stay within 0 to 15: 16 would give 0xA0, another kind of message.
std::uint32_t NoteOn(int note, int channel = 0) {
    return PackShortMessage(0x90 + channel, note, kVelocity);
}
std::uint32_t NoteOff(int note, int channel = 0) {
    return PackShortMessage(0x80 + channel, note, 0);
}
// Programs count from 0, one below the numbers in printed General MIDI lists. The message has a
// single data byte, so the last argument is a filler.
std::uint32_t Program(int program, int channel = 0) {
    return PackShortMessage(0xC0 + channel, program, 0);
}
std::uint32_t Controller(int controller, int value, int channel = 0) {
    return PackShortMessage(0xB0 + channel, controller, value);
}
std::uint32_t Bend(int lsb, int msb, int channel = 0) {
    return PackShortMessage(0xE0 + channel, lsb, msb);
}

// Gives each test a synth of its own, opened before the body runs. The sound moves on as the test
// renders, so the order of Send and RenderMono calls is the timing of the notes.
class OfflineSynth : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(synth_.Open(), midi_result::kOk) << "needs " << kTimGM6mb; }

    // A failed ASSERT here leaves this helper but not the calling test, which is marked failed and
    // carries on with the remaining messages unsent.
    void Send(const std::vector<std::uint32_t>& messages) {
        for (std::uint32_t message : messages) {
            ASSERT_EQ(synth_.SendShort(message), midi_result::kOk);
        }
    }

    std::vector<float> RenderMono(double seconds) {
        return MonoMix(synth_.Render(static_cast<int>(seconds * synth_.sampleRate())));
    }

    // The pitch of what sounds now, measured past the attack.
    double SoundingPitchHz() {
        // This stretch is thrown away: it carries the note past its attack. A call therefore moves
        // the sound on by 0.3 s in all.
        RenderMono(0.1);
        return FundamentalHz(RenderMono(0.2), synth_.sampleRate());
    }

    SynthOutput synth_{OfflineTimGM6mb()};
};

// The inner braces in the case lists below fill the NamedCase base, the values after them these
// fields in order.
struct NoteCase : NamedCase {
    int note;
    double hz;
};

class NotePitch : public OfflineSynth, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NotePitch, SoundsAtTheNotesFrequency) {
    Send({NoteOn(GetParam().note)});
    // The tolerance is relative: for A4 it is 8.8 Hz either way, while the next semitone up lies
    // some 26 Hz off.
    EXPECT_NEAR(SoundingPitchHz(), GetParam().hz, GetParam().hz * kPitchTolerance);
}

INSTANTIATE_TEST_SUITE_P(Piano, NotePitch,
                         ::testing::Values(NoteCase{{"C3"}, 48, 130.81},
                                           NoteCase{{"MiddleC"}, 60, 261.63},
                                           NoteCase{{"A4"}, 69, 440.0},
                                           NoteCase{{"A5"}, 81, 880.0}),
                         CaseName{});

struct BendCase : NamedCase {
    int lsb;
    int msb;
    double semitones;  // with the General MIDI default range of two semitones
};

class PitchBend : public OfflineSynth, public ::testing::WithParamInterface<BendCase> {};

TEST_P(PitchBend, MovesThePitch) {
    // The bend goes first, so the note starts at the bent pitch and the measurement holds no
    // slide.
    Send({Bend(GetParam().lsb, GetParam().msb), NoteOn(69)});
    const double expected = NoteHz(69.0 + GetParam().semitones);
    EXPECT_NEAR(SoundingPitchHz(), expected, expected * kPitchTolerance);
}

// The two 7-bit halves make msb * 128 + lsb, with 8192 as the centre. SemitoneUp is 0x60 * 128 =
// 12288, which is 4096 above it, half of the upward range and so one semitone. WholeToneUp stops
// at 16383, one step short of the full range, a difference far inside the tolerance.
INSTANTIATE_TEST_SUITE_P(Bends, PitchBend,
                         ::testing::Values(BendCase{{"Centre"}, 0x00, 0x40, 0.0},
                                           BendCase{{"WholeToneUp"}, 0x7F, 0x7F, 2.0},
                                           BendCase{{"SemitoneUp"}, 0x00, 0x60, 1.0},
                                           BendCase{{"WholeToneDown"}, 0x00, 0x00, -2.0}),
                         CaseName{});

struct InstrumentCase : NamedCase {
    int program;
};

class ProgramChange : public OfflineSynth, public ::testing::WithParamInterface<InstrumentCase> {};

// Compared with the piano of a second, untouched synth: same pitch, another tone colour.
TEST_P(ProgramChange, ChangesTheToneButNotThePitch) {
    constexpr int kHarmonics = 8;
    constexpr double kOtherInstrument = 0.3;
    SynthOutput piano{OfflineTimGM6mb()};
    ASSERT_EQ(piano.Open(), midi_result::kOk);
    ASSERT_EQ(piano.SendShort(NoteOn(69)), midi_result::kOk);
    // The same 0.1 s is skipped and the same 0.2 s measured as for the other instrument below, so
    // both profiles come from the same part of the note.
    piano.Render(static_cast<int>(0.1 * piano.sampleRate()));
    const std::vector<float> pianoSound =
        MonoMix(piano.Render(static_cast<int>(0.2 * piano.sampleRate())));

    // A program change applies to notes begun after it, so it has to come before the note.
    Send({Program(GetParam().program), NoteOn(69)});
    RenderMono(0.1);
    const std::vector<float> sound = RenderMono(0.2);

    const double rate = synth_.sampleRate();
    EXPECT_NEAR(FundamentalHz(sound, rate), 440.0, 440.0 * kPitchTolerance);
    EXPECT_GT(ProfileDistance(HarmonicProfile(sound, rate, 440.0, kHarmonics),
                              HarmonicProfile(pianoSound, rate, 440.0, kHarmonics)),
              kOtherInstrument);
}

INSTANTIATE_TEST_SUITE_P(Instruments, ProgramChange,
                         ::testing::Values(InstrumentCase{{"ReedOrgan"}, 20},
                                           InstrumentCase{{"Trumpet"}, 56},
                                           InstrumentCase{{"Clarinet"}, 71}),
                         CaseName{});

struct HeldNotesCase : NamedCase {
    std::vector<std::uint32_t> messages;
};

class ResetSilence : public OfflineSynth, public ::testing::WithParamInterface<HeldNotesCase> {};

// Silence is judged against the loudness measured just before the reset, since instruments and
// chords differ in level. The limit is a thousandth of it, 60 dB down. The check that the notes
// sounded at all keeps a mute synth from passing.
TEST_P(ResetSilence, LeavesNothingSounding) {
    Send(GetParam().messages);
    const double sounding = Rms(RenderMono(0.3));
    ASSERT_GT(sounding, 1e-3) << "the notes should sound before the reset";

    EXPECT_EQ(synth_.Reset(), midi_result::kOk);
    RenderMono(0.5);  // the reverb's tail dies away
    EXPECT_LT(Rms(RenderMono(0.5)), sounding * 1e-3);
}

// Each case leaves notes on in another way. With the pedal (controller 64) down, the note off does
// not end the note, so the reset must release the pedal as well. Channels 3 and 15 show that it
// reaches beyond the first channel, up to the last.
INSTANTIATE_TEST_SUITE_P(
    HeldNotes, ResetSilence,
    ::testing::Values(
        HeldNotesCase{{"Chord"}, {Program(kChurchOrgan), NoteOn(60), NoteOn(64), NoteOn(67)}},
        HeldNotesCase{{"HeldByThePedal"},
                      {Program(kChurchOrgan), Controller(64, 127), NoteOn(60), NoteOff(60)}},
        HeldNotesCase{
            {"OnSeveralChannels"},
            {Program(kChurchOrgan, 3), NoteOn(60, 3), Program(kChurchOrgan, 15), NoteOn(72, 15)}}),
    CaseName{});

// The Rev and Cho sliders' controllers change the rendered sound of a note: FluidSynth's
// renderer without effect buffers would leave reverb and chorus out.
TEST(SynthEffects, ReverbAndChorusAreInTheRenderedSound) {
    // The checks inside are EXPECT because an ASSERT returns without a value, which a lambda that
    // returns samples cannot do.
    const auto render = [](int reverbAndChorus) {
        SynthOutput synth{OfflineTimGM6mb()};
        EXPECT_EQ(synth.Open(), midi_result::kOk);
        for (std::uint32_t message :
             {Controller(91, reverbAndChorus), Controller(93, reverbAndChorus), NoteOn(60)}) {
            synth.SendShort(message);
        }
        return MonoMix(synth.Render(static_cast<int>(0.5 * synth.sampleRate())));
    };
    const std::vector<float> dry = render(0);
    const std::vector<float> wet = render(127);
    ASSERT_EQ(dry.size(), wet.size());
    // Both runs play the same note from the same frame on fresh synths, so subtracting sample by
    // sample leaves what the effects added. Comparing the two loudnesses instead could miss an
    // effect that changes the sound but hardly its level.
    std::vector<float> difference(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i) {
        difference[i] = wet[i] - dry[i];
    }
    EXPECT_GT(Rms(difference), 0.05 * Rms(dry));
}

// The master volume is FluidSynth's gain: set before the opening or while open, the rendered
// sound scales by it.
TEST(SynthVolume, ScalesTheRenderedSoundByItsValue) {
    // `before` is set on a synth that is not yet open and `after` on the open one, so the note is
    // rendered at `after`.
    const auto render = [](double before, double after) {
        SynthOutput synth{OfflineTimGM6mb()};
        synth.SetVolume(before);
        EXPECT_EQ(synth.Open(), midi_result::kOk);
        synth.SetVolume(after);
        synth.SendShort(NoteOn(60));
        return Rms(MonoMix(synth.Render(static_cast<int>(0.5 * synth.sampleRate()))));
    };
    const double normal = render(1.0, 1.0);
    ASSERT_GT(normal, 0.0);
    EXPECT_NEAR(render(0.5, 0.5) / normal, 0.5, 0.005);
    // A new volume replaces the earlier one: multiplied together, 0.5 and 1.27 would give 0.635.
    // The value also shows that volumes above 1 are not cut off.
    EXPECT_NEAR(render(0.5, 1.27) / normal, 1.27, 0.005);
    EXPECT_NEAR(render(1.0, 0.25) / normal, 0.25, 0.005);
    // At volume 0 the sound need not be exactly zero, but must lie at least 80 dB below normal.
    EXPECT_LT(render(1.0, 0.0), normal * 1e-4);
}

struct SysExCase : NamedCase {
    std::vector<std::uint8_t> bytes;
};

class SysExReset : public OfflineSynth, public ::testing::WithParamInterface<SysExCase> {};

// The reset must bring back the power-on state: the bend sent before it is gone.
TEST_P(SysExReset, IsAcceptedAndRestoresThePowerOnState) {
    // With this bend still in force the A4 below would sound near 494 Hz, 12 % too high and far
    // outside the tolerance. Acceptance of the message alone would not show that it did anything.
    Send({Bend(0x7F, 0x7F)});
    EXPECT_EQ(synth_.SendLong(GetParam().bytes), midi_result::kOk);
    Send({NoteOn(69)});
    EXPECT_NEAR(SoundingPitchHz(), 440.0, 440.0 * kPitchTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Resets, SysExReset,
    ::testing::Values(
        SysExCase{{"GeneralMidi"}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
        SysExCase{{"RolandGs"}, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}},
        SysExCase{{"YamahaXg"}, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}}),
    CaseName{});

class IncompleteSysEx : public OfflineSynth, public ::testing::WithParamInterface<SysExCase> {};

TEST_P(IncompleteSysEx, IsRefused) {
    EXPECT_EQ(synth_.SendLong(GetParam().bytes), midi_result::kError);
}

// NoEnd and NoStart are the General MIDI reset above with its last or first byte taken away, so
// the missing frame byte is the sole reason to refuse them. Empty has neither a first nor a last
// byte to look at.
INSTANTIATE_TEST_SUITE_P(Messages, IncompleteSysEx,
                         ::testing::Values(SysExCase{{"Empty"}, {}},
                                           SysExCase{{"NoEnd"}, {0xF0, 0x7E, 0x7F, 0x09, 0x01}},
                                           SysExCase{{"NoStart"}, {0x7E, 0x7F, 0x09, 0x01, 0xF7}}),
                         CaseName{});

struct CandidatesCase : NamedCase {
    std::vector<std::string> files;  // in a temporary folder: see the test
};

// Not built on OfflineSynth, whose SetUp demands that the opening succeeds.
class NoSoundFont : public ::testing::TestWithParam<CandidatesCase> {};

// "junk" is a file that is not a SoundFont, "folder" a folder; other names do not exist.
TEST_P(NoSoundFont, IsNoDriverAndLeavesTheSynthClosed) {
    rollavox::testing::TempFolder folder;
    folder.Write("junk", "RIFF....not a SoundFont at all");
    std::filesystem::create_directory(folder / "folder");
    SynthOptions options{{}, true};
    // The paths are joined here because the temporary folder does not exist yet when the cases are
    // listed.
    for (const std::string& file : GetParam().files) {
        options.soundFonts.push_back(folder / file);
    }
    SynthOutput synth{options};

    // After a failed opening the synth can still be called: sending reports an invalid handle and
    // rendering gives no samples.
    EXPECT_EQ(synth.Open(), midi_result::kNoDriver);
    EXPECT_EQ(synth.SendShort(NoteOn(60)), midi_result::kInvalidHandle);
    EXPECT_TRUE(synth.Render(64).empty());
}

INSTANTIATE_TEST_SUITE_P(Candidates, NoSoundFont,
                         ::testing::Values(CandidatesCase{{"NoneGiven"}, {}},
                                           CandidatesCase{{"Missing"}, {"missing.sf2"}},
                                           CandidatesCase{{"NotASoundFont"}, {"junk"}},
                                           CandidatesCase{{"AFolder"}, {"folder"}},
                                           CandidatesCase{{"AllBad"}, {"missing.sf2", "junk"}}),
                         CaseName{});

TEST(SynthSoundFont, FirstCandidateThatLoadsIsUsed) {
    rollavox::testing::TempFolder folder;
    const auto junk = folder.Write("junk.sf2", "not a SoundFont");
    // The good file stands third, so the opening has to get past both a missing file and an
    // unreadable one, and must stop before the last name.
    SynthOutput synth{
        SynthOptions{{folder / "missing.sf2", junk, kTimGM6mb, folder / "later.sf2"}, true}};

    ASSERT_EQ(synth.Open(), midi_result::kOk);
    EXPECT_EQ(synth.soundFontPath(), kTimGM6mb);
    EXPECT_GT(synth.soundFontLoadMs(), 0.0);
}

// FluidSynth's own default buffer here is 64 x 16 frames, about 23 ms.
TEST(SynthLatency, BufferIsShort) {
    SynthOutput synth{OfflineTimGM6mb()};
    ASSERT_EQ(synth.Open(), midi_result::kOk);
    EXPECT_GT(synth.latencyMs(), 0.0);
    // At 44100 Hz this allows about 529 frames, roughly half of that default.
    EXPECT_LE(synth.latencyMs(), 12.0);
}

// On the sound's own clock: offline, each Render is a period that starts when the test's clock
// says, so a step's note must sound exactly as if sent at once at the block edge nearest its due
// time plus the latency, whenever the step was handled.
class SynthOnItsClock : public ::testing::Test {
  protected:
    static constexpr int kPeriod = 256;

    void SetUp() override { ASSERT_EQ(synth_.Open(), midi_result::kOk) << "needs " << kTimGM6mb; }

    // The next `count` periods, each asked for at its frames' time.
    void Periods(int count) {
        for (int i = 0; i < count; ++i) {
            // The time is worked out from the total frame count, so rounding does not add up over
            // the periods. At 44100 Hz the second period starts at 5804989 ns. This also overrides
            // whatever time a test has set in between.
            time_.Set(Nanoseconds(std::llround(1e9 * frames_ / synth_.sampleRate())));
            const std::vector<float> period = MonoMix(synth_.Render(kPeriod));
            sound_.insert(sound_.end(), period.begin(), period.end());
            frames_ += kPeriod;
        }
    }
    Nanoseconds At(double ms) const {
        return std::chrono::duration_cast<Nanoseconds>(
            std::chrono::duration<double, std::milli>(ms));
    }
    // The same chord sent at once to a fresh synth at `frame`, rendered as long as ours.
    std::vector<float> SentAtOnceAt(int frame, const std::vector<int>& notes) const {
        // Call this after the last Periods, since the length is taken from sound_, and with a
        // `frame` no greater than that length. `frame` should also be a multiple of 64, so that
        // the synth's blocks fall at the same places in both renderings.
        SynthOutput reference{OfflineTimGM6mb()};
        EXPECT_EQ(reference.Open(), midi_result::kOk);
        std::vector<float> sound = MonoMix(reference.Render(frame));
        for (int note : notes) {
            reference.SendShort(NoteOn(note));
        }
        const std::vector<float> rest =
            MonoMix(reference.Render(static_cast<int>(sound_.size()) - frame));
        sound.insert(sound.end(), rest.begin(), rest.end());
        return sound;
    }

    // Declared before synth_, which is given its address, so the clock is built first and
    // destroyed last.
    rollavox::testing::FakeClock time_;
    SynthOutput synth_{SynthOptions{{kTimGM6mb}, true, &time_}};
    std::vector<float> sound_;
    int frames_ = 0;
};

// Takes the peak and not an average, so that a short mismatch cannot be hidden by a long matching
// stretch. On unequal lengths the test fails, and the loop stays within the shorter one.
double LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    EXPECT_EQ(a.size(), b.size());
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        largest = std::max(largest, static_cast<double>(std::abs(a[i] - b[i])));
    }
    return largest;
}

TEST_F(SynthOnItsClock, AStepsChordSoundsTogetherTheLatencyAfterItsDueTime) {
    Periods(1);
    time_.Set(At(4.0));  // the step fell due at 1 ms and is handled 3 ms late
    for (int note : {60, 64, 67}) {
        ASSERT_EQ(synth_.SendShortAt(NoteOn(note), At(1.0)), midi_result::kOk);
    }
    Periods(8);
    // The 4 ms at which the step was handled does not enter here, so a late step must not be heard
    // as late. With a latency of 10 ms at 44100 Hz, for example, 11 ms is frame 485.1, or 7.58
    // blocks, and the nearest edge is 8 * 64 = 512.
    const double frame =
        (1.0 + std::chrono::duration<double, std::milli>(synth_.stepLatency()).count()) *
        synth_.sampleRate() / 1000.0;
    const int edge = static_cast<int>(std::lround(frame / 64.0)) * 64;
    EXPECT_LT(LargestDifference(sound_, SentAtOnceAt(edge, {60, 64, 67})), 1e-6);
}

TEST_F(SynthOnItsClock, AStepHandledAfterItsSoundingTimeSoundsFromTheNextPeriod) {
    Periods(10);
    // Ten periods are 2560 frames, about 58.05 ms at 44100 Hz, so the clock stands just before the
    // eleventh. The step's time has passed in sound already rendered, and the earliest place left
    // for the note is frame 2560.
    time_.Set(At(58.0));
    ASSERT_EQ(synth_.SendShortAt(NoteOn(60), At(10.0)), midi_result::kOk);
    Periods(4);
    EXPECT_LT(LargestDifference(sound_, SentAtOnceAt(10 * kPeriod, {60})), 1e-6);
}

TEST_F(SynthOnItsClock, ANoteOffSentAtOnceDoesNotOvertakeTheStepsNoteOn) {
    Periods(1);
    ASSERT_EQ(synth_.SendShortAt(NoteOn(60), At(2.0)), midi_result::kOk);
    // The note on is still waiting for its due time plus the latency. A note off that went
    // straight to the synth would find nothing to end, and the note would then start and stay on.
    ASSERT_EQ(synth_.SendShort(NoteOff(60)), midi_result::kOk);
    ASSERT_EQ(synth_.SendShort(Controller(120, 0)), midi_result::kOk);  // all sound off
    Periods(40);
    // Just the last period is measured, as the note may be heard briefly before its end. All sound
    // off also cuts the release, so no fading tail is left here.
    EXPECT_LT(Rms(std::span(sound_).last(kPeriod)), 1e-4);  // a held note would be ~0.05
}

}  // namespace
}  // namespace rollavox
