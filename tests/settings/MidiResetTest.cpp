/*
 * Runs the three MIDI resets through the real sound controls on a fake backend and compares the
 * exact order of the traffic. A run resets the port, sends the chosen message, and then puts the
 * instrument and the sliders back to their start. The fixture opens the port and picks instrument
 * 5 first, so a return to instrument 0 shows up in the traffic. Events are cleared after each
 * preparation, otherwise the setup messages would be compared too.
 */
#include <gtest/gtest.h>

#include "settings/MidiReset.h"
#include "support/FakeDialogs.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using testing::Lines;
using testing::Traffic;

class NoView final : public SoundControlsView {
  public:
    void ShowSelectedInstrument(int) override {}
    void ShowSliderValue(Slider, int) override {}
};

class MidiResetTest : public ::testing::Test, protected testing::SoundRig {
  protected:
    MidiResetTest() {
        OpenPort();
        controls.SelectInstrument(5);
        backend.ClearEvents();
    }

    NoView view;
    SoundControls controls{midi, view};
    testing::FakeDialogs dialogs;
    MidiReset reset{midi, controls, dialogs};
};

constexpr const char* kGeneralMidi = "F0 7E 7F 09 01 F7";
constexpr const char* kRolandGs = "F0 41 10 42 12 40 00 7F 00 41 F7";
constexpr const char* kYamahaXg = "F0 43 10 4C 00 00 7E 00 F7";

TEST_F(MidiResetTest, EachResetSendsItsMessageThenTheStartInstrumentAndSliders) {
    struct Case {
        ResetKind kind;
        const char* message;
    };
    for (const Case& c :
         {Case{ResetKind::GeneralMidi, kGeneralMidi}, Case{ResetKind::RolandGs, kRolandGs},
          Case{ResetKind::YamahaXg, kYamahaXg}}) {
        SCOPED_TRACE(c.message);
        controls.SelectInstrument(5);
        controls.MoveSlider(Slider::Mod, 9);
        controls.MoveSlider(Slider::Pitch, 100);
        controls.MoveSlider(Slider::Vol, 30);
        backend.ClearEvents();

        reset.Run(c.kind);
        // Instrument 5 is sent once more before 0 is selected. The pitch slider returns to 64,
        // which is the 40 in "E0 00 40". The volume slider has no message in this list; its return
        // shows in the note velocity.
        EXPECT_EQ(Traffic(backend),
                  (Lines{"reset", c.message, "C0 05", "C0 00", "B0 01 00", "E0 00 40"}));
        EXPECT_EQ(reset.lastReset(), c.kind);
        EXPECT_EQ(controls.selectedInstrument(), 0);
        EXPECT_EQ(controls.sliderValue(Slider::Vol), 127);
        EXPECT_EQ(midi.noteVelocity(), 127);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(MidiResetTest, SlidersAlreadyAtTheirStartSendNothing) {
    reset.Run(ResetKind::RolandGs);
    // The sliders were never moved here, so the "B0" and "E0" messages of the test above are
    // missing.
    EXPECT_EQ(Traffic(backend), (Lines{"reset", kRolandGs, "C0 05", "C0 00"}));
}

TEST_F(MidiResetTest, AFailureIsShownAndTheControlsAreResetAllTheSame) {
    struct Case {
        const char* what;
        int resetResult;
        int longResult;
        const char* shown;
        Lines expected;
    };
    // A failed port reset stops the long message from being tried, so neither appears in the
    // traffic. When only the long message fails, "reset" is there but the message is not. In both
    // cases the controls still send their part.
    const Case cases[] = {
        {"port reset fails",
         5,
         0,
         "|Couldn't reset midi out, rc = 5",
         {"C0 05", "C0 00", "E0 00 40"}},
        {"long message fails",
         0,
         7,
         "|Couldn't send long message, rc = 7",
         {"reset", "C0 05", "C0 00", "E0 00 40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls.SelectInstrument(5);
        controls.MoveSlider(Slider::Pitch, 0);
        backend.resetResult = c.resetResult;
        backend.longResult = c.longResult;
        backend.ClearEvents();
        dialogs.messages.clear();

        reset.Run(ResetKind::GeneralMidi);
        EXPECT_EQ(dialogs.messages, Lines{c.shown});
        EXPECT_EQ(Traffic(backend), c.expected);
        EXPECT_EQ(controls.sliderValue(Slider::Pitch), 64);
    }
}

TEST_F(MidiResetTest, TheButtonSendsGeneralMidiWhateverTheMenuUsedLast) {
    reset.Run(ResetKind::YamahaXg);
    backend.ClearEvents();
    reset.RunResetButton();
    // The first run left instrument 0 selected, so the resend and the selection look alike. A run
    // accounts for two of the four; the button adds the other two.
    EXPECT_EQ(Traffic(backend), (Lines{"reset", kGeneralMidi, "C0 00", "C0 00", "C0 00", "C0 00"}));
    EXPECT_EQ(reset.lastReset(), ResetKind::GeneralMidi);
}

TEST_F(MidiResetTest, NoCheckMarkBeforeTheFirstReset) {
    EXPECT_EQ(reset.lastReset(), std::nullopt);
}

}  // namespace
}  // namespace rollavox
