// The square-wave speaker beside the built-in synthesizer: switching the output between them
// should not make the melody jump in loudness.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/KeyTables.h"
#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/AudioMeasures.h"
#include "sound/devices/SynthOutput.h"
#include "sound/devices/TestSynth.h"
#include "sound/tone/SquareWaveSynth.h"

namespace rollavox {
namespace {

using devices::testing::MonoMix;
using devices::testing::OfflineTimGM6mb;
using devices::testing::Rms;

// The velocity of the Vol slider at start-up, on the first instrument, for as long as a melody
// note of a moderate song sounds.
constexpr int kDefaultVelocity = 127;
constexpr double kNoteSeconds = 0.5;

double Db(double ratio) {
    return 20.0 * std::log10(ratio);
}

double SynthNoteRms(int note) {
    SynthOutput synth{OfflineTimGM6mb()};
    EXPECT_EQ(synth.Open(), midi_result::kOk);
    synth.SendShort(PackShortMessage(0xC0, 0, 0));
    synth.SendShort(PackShortMessage(0x90, note, kDefaultVelocity));
    return Rms(MonoMix(synth.Render(static_cast<int>(kNoteSeconds * synth.sampleRate()))));
}

double SpeakerNoteRms(int note, int sampleRate) {
    tone::SquareWaveSynth speaker(sampleRate);
    speaker.Apply(tone::ToneCommand::Start(static_cast<float>(NoteToFrequency(note))));
    std::vector<float> frames(static_cast<std::size_t>(kNoteSeconds * sampleRate));
    speaker.Render(frames);
    return Rms(frames);
}

// Over the notes melodies use, from G3 to C6: about 16 dB apart before the level was matched.
// The piano's lower notes are softer still (C3 some 4 dB below the speaker).
TEST(SpeakerLoudness, IsWithinTwoDecibelsOfASynthesizerNote) {
    for (const int note : {55, 60, 64, 67, 72, 76, 79, 84}) {
        const double synth = SynthNoteRms(note);
        ASSERT_GT(synth, 0.0);
        EXPECT_NEAR(Db(SpeakerNoteRms(note, 44100) / synth), 0.0, 2.0) << "note " << note;
    }
}

}  // namespace
}  // namespace rollavox
