#include "playback/InputKeyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/FakeViews.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using testing::Lines;

constexpr InputNote On(int note) {
    return {.note = note, .started = true};
}
constexpr InputNote Off(int note) {
    return {.note = note, .started = false};
}

class InputKeyboardTest : public ::testing::Test, protected testing::SoundRig {
  protected:
    InputKeyboardTest() {
        OpenPort();
        voice.Listen(NoteListener{
            .started = [this](int note) { told.push_back("start " + std::to_string(note)); },
            .ended = [this](int note) { told.push_back("end " + std::to_string(note)); }});
    }

    void Play(const std::vector<InputNote>& notes) {
        for (const InputNote note : notes) {
            keyboard.Play(note);
        }
    }

    PlaybackState state;
    testing::FakeKeyLights keys;
    NoteVoice voice{midi, tone, state, keys};
    InputKeyboard keyboard{voice};
    Lines told;  // what the voice's listener heard
};

// Sounded, lit and told as any keyboard's notes are, the chord's notes each held on its own.
TEST_F(InputKeyboardTest, KeysSoundLightAndAreToldUntilLetGo) {
    Play({On(60), On(64), Off(60)});
    EXPECT_EQ(backend.MessageHex(), (Lines{"90 3C 7F", "90 40 7F", "80 3C 00"}));
    EXPECT_EQ(keys.lit, (std::set<int>{64}));
    EXPECT_EQ(told, (Lines{"start 60", "start 64", "end 60"}));
}

// A key pressed again strikes again; a release of a key never pressed here (held when the port
// opened) does not silence the note the computer keys hold.
TEST_F(InputKeyboardTest, StrikesAgainAndIgnoresReleasesOfKeysItDoesNotHold) {
    voice.Start(67);  // the computer keys
    backend.ClearEvents();
    told.clear();
    Play({On(60), On(60), Off(67), Off(60), Off(60)});
    EXPECT_EQ(backend.MessageHex(), (Lines{"90 3C 7F", "90 3C 7F", "80 3C 00"}));
    EXPECT_EQ(keys.lit, (std::set<int>{67}));
    EXPECT_EQ(told, (Lines{"start 60", "start 60", "end 60"}));
}

// The port closing ends what it held, once; later releases from it are nothing.
TEST_F(InputKeyboardTest, ReleaseAllEndsEveryHeldKeyOnce) {
    Play({On(60), On(62), Off(62), On(64)});
    backend.ClearEvents();
    told.clear();
    keyboard.ReleaseAll();
    keyboard.ReleaseAll();
    Play({Off(60)});
    EXPECT_EQ(backend.MessageHex(), (Lines{"80 3C 00", "80 40 00"}));
    EXPECT_TRUE(keys.lit.empty());
    EXPECT_EQ(told, (Lines{"end 60", "end 64"}));
}

}  // namespace
}  // namespace rollavox
