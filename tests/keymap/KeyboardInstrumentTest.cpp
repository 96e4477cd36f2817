/*
 * Feeds key codes straight to the keyboard instrument, without a window, and checks the recorded
 * MIDI messages, speaker tones and lit keys. A press looks up the key's notes in the map file and
 * sounds them through the note voice; the matching release ends them, with held remembering which
 * codes are down.
 */
#include <gtest/gtest.h>

#include "keymap/KeyboardInstrument.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeViews.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
// Letter codes equal their capital's character value, so tests can also pass 'A' or 'Z' directly.
constexpr int kQ = 81;
constexpr int kW = 87;
constexpr int kShift = 16;
constexpr int kEnter = 13;

class KeyboardInstrumentTest : public ::testing::Test {
  protected:
    KeyboardInstrumentTest() {
        folder.Write("KeyMap.ini",
                     "[Q]\n1=60\n3=67\n[W]\n1=67\n2=71\n[Shift]\n1=36\n[]\n1=20\n2=50\n"
                     "[A]\n2=62\n[Z]\n1=100\n");
        // Opening the port may record events of its own; clearing them lets the tests compare
        // whole message lists.
        midi.OpenMidiPort(kBuiltInSynthDevice);
        backend.ClearEvents();
    }

    testing::TempFolder folder;
    ProfileStore store;
    KeyMapFile keyMap{store, folder.path()};
    HeldKeys held;
    RecordingMidiBackend backend;
    MidiOut midi{backend};
    RecordingToneOut tone;
    PlaybackState state;
    testing::FakeKeyLights keys;
    // The members are built in the order they are declared, so whatever voice and instrument take
    // must stand above them.
    NoteVoice voice{midi, tone, state, keys};
    KeyboardInstrument instrument{keyMap, held, voice};
};

TEST_F(KeyboardInstrumentTest, AHeldKeySoundsItsChordOnceAroundAnEmptyEntry) {
    instrument.KeyDown(kQ);
    // The held flag is already set, so the repeat sounds nothing.
    instrument.KeyDown(kQ);  // auto-repeat
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 3C 7F", "90 43 7F"}));
    EXPECT_EQ(keys.lit, (std::set<int>{60, 67}));
    instrument.KeyUp(kQ);
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 3C 7F", "90 43 7F", "80 3C 00", "80 43 00"}));
    EXPECT_TRUE(keys.lit.empty());
    EXPECT_FALSE(held.keyIsDown[kQ]);
}

TEST_F(KeyboardInstrumentTest, ShiftIsAKeyLikeAnyOther) {
    instrument.KeyDown(kShift);
    instrument.KeyDown(kQ);
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 24 7F", "90 3C 7F", "90 43 7F"}));
}

TEST_F(KeyboardInstrumentTest, KeysSharingANoteAreNotCounted) {
    instrument.KeyDown(kQ);
    instrument.KeyDown(kW);
    backend.ClearEvents();
    instrument.KeyUp(kW);
    EXPECT_EQ(backend.MessageHex(), (Strings{"80 43 00", "80 47 00"}));  // 67 off, Q still held
    EXPECT_EQ(keys.lit, (std::set<int>{60}));
}

TEST_F(KeyboardInstrumentTest, UnnamedKeysAreSilentButTheirReleaseReadsTheSharedSection) {
    instrument.KeyDown(kEnter);
    // Silent even though the section without a name holds 20 and 50; the release below sends
    // note-offs for both, 14 and 32 in hex.
    EXPECT_TRUE(backend.MessageHex().empty());
    instrument.KeyUp(kEnter);
    EXPECT_EQ(backend.MessageHex(), (Strings{"80 14 00", "80 32 00"}));
}

TEST_F(KeyboardInstrumentTest, NotesWithoutAKeySoundButDoNotLight) {
    instrument.KeyDown('Z');
    // 64 hex is 100, a note that has no key to light.
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 64 7F"}));
    EXPECT_TRUE(keys.lit.empty());
}

TEST_F(KeyboardInstrumentTest, TheSpeakerPlaysTheFirstEntryOnly) {
    state.pcSpeakerMode = true;
    instrument.KeyDown(kQ);
    instrument.KeyDown('A');  // entry 1 empty: silent
    instrument.KeyDown(kW);
    instrument.KeyUp(kQ);  // stops whatever sounds, W's tone too
    ASSERT_EQ(tone.calls().size(), 3u);
    EXPECT_EQ(tone.calls()[0].frequencyHz, 262.0f);
    EXPECT_EQ(tone.calls()[1].frequencyHz, 392.0f);
    EXPECT_EQ(tone.calls()[2].kind, RecordingToneOut::Kind::Stop);
    EXPECT_TRUE(backend.MessageHex().empty());
    // Q's release put out the light of 60 alone; W's 67 stays lit although its tone has stopped.
    EXPECT_EQ(keys.lit, (std::set<int>{67}));
}

TEST_F(KeyboardInstrumentTest, UnnamedKeysOnTheSpeakerPlayTheSharedSectionsFirstNote) {
    state.pcSpeakerMode = true;
    folder.Write("KeyMap.ini", "[]\n1=60\n");
    // Unlike over MIDI, this press does sound.
    instrument.KeyDown(kEnter);
    ASSERT_EQ(tone.calls().size(), 1u);
    EXPECT_EQ(tone.calls()[0].frequencyHz, 262.0f);
}

TEST_F(KeyboardInstrumentTest, LosingTheWindowReleasesHeldKeys) {
    instrument.KeyDown(kQ);
    instrument.KeyDown(kShift);
    backend.ClearEvents();
    instrument.ReleaseAllHeld();
    // Shift comes first although Q was pressed first: held keys are released in order of code, 16
    // before 81.
    EXPECT_EQ(backend.MessageHex(), (Strings{"80 24 00", "80 3C 00", "80 43 00"}));
    EXPECT_TRUE(keys.lit.empty());
    instrument.KeyDown(kQ);  // the next press sounds again
    // Three note-offs plus the two note-ons of Q's chord.
    EXPECT_EQ(backend.MessageHex().size(), 5u);
}

TEST_F(KeyboardInstrumentTest, CodesAboveTheTableAreIgnored) {
    instrument.KeyDown(223);
    instrument.KeyUp(500);
    // A negative code must be turned away as well, since codes index the held table.
    instrument.KeyDown(-1);
    EXPECT_TRUE(backend.MessageHex().empty());
}

TEST_F(KeyboardInstrumentTest, EditsAreHeardOnTheNextPress) {
    instrument.KeyDown(kQ);
    instrument.KeyUp(kQ);
    keyMap.WriteKeyEntry("Q", 1, 72);
    backend.ClearEvents();
    instrument.KeyDown(kQ);
    // 48 hex is 72: the map is read again at each press, not kept from the first one.
    EXPECT_EQ(backend.MessageHex().front(), "90 48 7F");
}

}  // namespace
}  // namespace rollavox
