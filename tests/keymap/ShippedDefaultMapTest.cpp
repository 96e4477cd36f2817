// The default map that ships beside the program, laid over a map the user has changed: every key
// it names comes back exactly as it came, and keys it leaves silent keep what the user gave them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "keymap/KeyboardInstrument.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeViews.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class ShippedDefaultMap : public ::testing::Test {
  protected:
    ShippedDefaultMap() {
        std::filesystem::copy_file(std::filesystem::path(ROLLAVOX_ASSETS_DIR) / "default",
                                   folder / "default");
        midi.OpenMidiPort(kBuiltInSynthDevice);
    }

    // The notes a press of the key sounds.
    std::vector<int> Chord(int code) {
        backend.ClearEvents();
        instrument.KeyDown(code);
        instrument.KeyUp(code);
        std::vector<int> notes;
        for (const RecordingMidiBackend::Event& event : backend.events()) {
            if (event.kind == RecordingMidiBackend::Kind::Short && event.bytes[0] == 0x90) {
                notes.push_back(event.bytes[1]);
            }
        }
        return notes;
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
    NoteVoice voice{midi, tone, state, keys};
    KeyboardInstrument instrument{keyMap, held, voice};
};

TEST_F(ShippedDefaultMap, RestoreGivesTheKeysItNamesBackAsTheyCame) {
    // Q with another note and two added, keypad 7 with a changed root and two notes added,
    // Space with an entry emptied and one added, A (silent as shipped) given a note.
    folder.Write("KeyMap.ini",
                 "[Q]\r\n1=61\r\n2=64\r\n3=67\r\n"
                 "[7]\r\n1=50\r\n5=72\r\n6=76\r\n"
                 "[Space]\r\n2=\r\n8=90\r\n"
                 "[A]\r\n1=57\r\n");
    ASSERT_TRUE(keyMap.RestoreAllKeys());

    const struct {
        const char* key;
        int code;
        std::vector<int> notes;
    } cases[] = {{"Q", 81, {60}},
                 {"keypad 7", 103, {48, 60, 64, 67}},
                 {"Space", 32, {36, 48, 55, 60, 64, 67}},
                 {"A", 65, {57}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Chord(c.code), c.notes) << c.key;
    }
}

}  // namespace
}  // namespace rollavox
