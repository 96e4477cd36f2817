/*
 * Presses and releases on-screen keys by index and checks what reaches the recording MIDI and tone
 * outputs. A press passes through the note voice, which chooses the output by the speaker flag in
 * the shared state. What opening the port sent is cleared before each test.
 */
#include <gtest/gtest.h>

#include "playback/OnScreenKeys.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeViews.h"

namespace rollavox {
namespace {

class OnScreenKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        midi.OpenMidiPort(kBuiltInSynthDevice);
        backend.ClearEvents();
    }
    RecordingMidiBackend backend;
    MidiOut midi{backend};
    RecordingToneOut tone;
    PlaybackState state;
    testing::FakeKeyLights keys;
    NoteVoice voice{midi, tone, state, keys};
    OnScreenKeys mouse{voice};
};

TEST_F(OnScreenKeysTest, WhiteAndBlackKeysPlayTheirNotesOverMidi) {
    // The index is not the note: white keys count up from 0 at note 29 (1D), black ones from 35 at
    // note 30 (1E). Index 18, the nineteenth white key, is note 60.
    const struct {
        int keyIndex;
        const char* on;
        const char* off;
    } cases[] = {
        {0, "90 1D 7F", "80 1D 00"}, {35, "90 1E 7F", "80 1E 00"}, {18, "90 3C 7F", "80 3C 00"}};
    for (const auto& c : cases) {
        backend.ClearEvents();
        mouse.Press(c.keyIndex);
        EXPECT_EQ(keys.lit.size(), 1u);
        mouse.Release(c.keyIndex);
        EXPECT_EQ(backend.MessageHex(), (std::vector<std::string>{c.on, c.off}));
        EXPECT_TRUE(keys.lit.empty());
    }
}

TEST_F(OnScreenKeysTest, OnTheSpeakerAKeyHoldsAToneUntilReleased) {
    state.pcSpeakerMode = true;
    mouse.Press(18);
    mouse.Release(18);
    // An ASSERT, since the lines below index both calls.
    ASSERT_EQ(tone.calls().size(), 2u);
    EXPECT_EQ(tone.calls()[0].kind, RecordingToneOut::Kind::Start);
    EXPECT_EQ(tone.calls()[0].frequencyHz, 262.0f);
    EXPECT_EQ(tone.calls()[1].kind, RecordingToneOut::Kind::Stop);
    EXPECT_TRUE(backend.MessageHex().empty());
}

}  // namespace
}  // namespace rollavox
