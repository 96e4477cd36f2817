/*
 * Checks that pressing and releasing a test key reaches either the MIDI port or the speaker, as
 * the playback state's speaker flag decides. The note is the base note held by the midi object
 * plus the key's index, on both outputs. Each test also checks that the other output stayed
 * silent.
 */
#include <gtest/gtest.h>

#include "settings/TestKeys.h"
#include "sound/KeyTables.h"
#include "sound/RecordingToneOut.h"
#include "support/MidiTraffic.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using testing::Lines;
using testing::Traffic;

class TestKeysTest : public ::testing::Test, protected testing::SoundRig {
  protected:
    TestKeysTest() { OpenPort(); }

    PlaybackState state;
    TestKeys keys{midi, tone, state};
};

TEST_F(TestKeysTest, OverMidiEachKeyPlaysTheBaseNotePlusItsIndex) {
    struct Case {
        int base;
        int key;
        Lines expected;
    };
    // Base 111 with the last key, 11, gives 122 or hex 7A, still within MIDI's limit of 127. The
    // velocity is the default 7F.
    const Case cases[] = {
        {60, 0, {"90 3C 7F", "80 3C 00"}},
        {60, 11, {"90 47 7F", "80 47 00"}},
        {111, 11, {"90 7A 7F", "80 7A 00"}},  // note 122
        {0, 0, {"90 00 7F", "80 00 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base * 100 + c.key);
        backend.ClearEvents();
        midi.SetTestBaseNote(c.base);
        keys.Press(c.key);
        keys.Release(c.key);
        EXPECT_EQ(Traffic(backend), c.expected);
    }
    EXPECT_TRUE(tone.calls().empty());
}

TEST_F(TestKeysTest, OnTheSpeakerEachKeySoundsItsFrequencyAndANoteOutOfRangeIsSilence) {
    state.pcSpeakerMode = true;
    struct Case {
        int base;
        int key;
        int frequency;
    };
    // A note the speaker cannot play is still started, with frequency -1, and then stopped, so
    // press and release stay paired.
    const Case cases[] = {
        {60, 9, NoteToFrequency(69)},
        {29, 0, NoteToFrequency(29)},
        {100, 0, -1},
        {80, 11, -1},  // note 91 lies above the speaker's range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base * 100 + c.key);
        tone.Clear();
        midi.SetTestBaseNote(c.base);
        keys.Press(c.key);
        keys.Release(c.key);
        EXPECT_EQ(Tones(), (Lines{"start " + std::to_string(c.frequency), "stop"}));
    }
    EXPECT_TRUE(Traffic(backend).empty());
}

TEST(TestKeysLayout, FiveOfTheTwelveKeysAreBlack) {
    std::vector<int> black;
    for (int key = 0; key < TestKeys::kCount; ++key) {
        if (TestKeys::IsBlack(key)) {
            black.push_back(key);
        }
    }
    // The pattern is that of an octave starting on C. IsBlack gets only the key's index, so the
    // colours do not move with the base note.
    EXPECT_EQ(black, (std::vector<int>{1, 3, 6, 8, 10}));
}

}  // namespace
}  // namespace rollavox
