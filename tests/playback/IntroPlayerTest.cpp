/*
 * Drives the intro player tick by tick over rolls written to a temporary folder, and compares the
 * MIDI messages and the step counters in the shared playback state with what each roll should
 * give. A roll has to be written before the ticks that are to play it. A hook run from inside a
 * tick lets a test call the player again while it is busy.
 */
#include <gtest/gtest.h>

#include "playback/IntroPlayer.h"
#include "support/SoundRig.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;

class IntroPlayerTest : public ::testing::Test, protected testing::SoundRig {
  protected:
    void Write(const std::string& text) { intro.SetSongPath(folder.Write("Intro", text)); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            player.Tick();
        }
    }
    void SetUp() override { OpenPort(); }

    testing::TempFolder folder;
    ProfileStore store;
    SongRoll intro{store};
    PlaybackState state;
    // Empty unless a test sets it, so the callback checks it first: calling an empty std::function
    // throws.
    std::function<void()> onPump;
    IntroPlayer player{intro, state, midi, [this] {
                           if (onPump) {
                               onPump();
                           }
                       }};
};

TEST_F(IntroPlayerTest, NotesRingUntilTheNextStepWithNotes) {
    // Step 7 has keys 2 and 3 but no key 1, so it counts as a step without notes: 60 and 64 ring
    // on past it and end at step 9, just before 62 (3E) starts.
    Write("[5]\n1=60\n2=64\n[7]\n2=50\n3=51\n[9]\n1=62\n");
    Ticks(9);
    EXPECT_EQ(backend.MessageHex(),
              (Strings{"90 3C 7F", "90 40 7F", "80 3C 00", "80 40 00", "90 3E 7F"}));
    EXPECT_EQ(state.lastNoteStep, 9);
}

TEST_F(IntroPlayerTest, LongCodesAreNeverEndedAndTheSameNoteIsStruckAgain) {
    // Code 160 sounds note 60 (3C), and no 80 3C follows at step 2. The plain 62 is released
    // before it is struck again.
    Write("[1]\n1=160\n[2]\n1=62\n[3]\n1=62\n");
    Ticks(3);
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 3C 7F", "90 3E 7F", "80 3E 00", "90 3E 7F"}));
}

TEST_F(IntroPlayerTest, LoopsAfterStep129AndNeverPlaysTheHeader) {
    Write("[0]\n1=40\n[1]\n1=60\n[129]\n1=70\n[130]\n1=72\n");
    Ticks(129);
    EXPECT_EQ(state.currentStep, 0);
    backend.ClearEvents();
    Ticks(1);
    // Tick 129 has set the counter back to 0, so this tick plays step 1 and first ends the 70 (46
    // hex) left from step 129.
    EXPECT_EQ(backend.MessageHex(), (Strings{"80 46 00", "90 3C 7F"}));
    EXPECT_EQ(state.currentStep, 1);
}

TEST_F(IntroPlayerTest, AMissingRollIsSilentButKeepsCounting) {
    intro.SetSongPath(folder / "Intro");
    Ticks(5);
    EXPECT_TRUE(backend.MessageHex().empty());
    EXPECT_EQ(state.currentStep, 5);
}

TEST_F(IntroPlayerTest, ATickDueDuringAnotherIsSkipped) {
    Write("[1]\n1=60\n2=64\n");
    int nested = 0;
    onPump = [&] {
        // Only the first call ticks again. Had that inner tick counted, the step would be 2.
        if (nested++ == 0) {
            player.Tick();
        }
    };
    Ticks(1);
    EXPECT_EQ(state.currentStep, 1);
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 3C 7F", "90 40 7F"}));
}

TEST_F(IntroPlayerTest, ThePointerSwitchesEveryTenthCountedTick) {
    std::vector<int> switches;
    for (int tick = 1; tick <= 25; ++tick) {
        if (player.CountPointerTick(true)) {
            switches.push_back(tick);
        }
    }
    EXPECT_EQ(switches, (std::vector<int>{1, 11, 21}));
    EXPECT_FALSE(player.CountPointerTick(false));
}

}  // namespace
}  // namespace rollavox
