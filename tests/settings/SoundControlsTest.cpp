/*
 * Checks how slider moves, resets and instrument choices become MIDI bytes. A call on the controls
 * goes through the rig's midi object to a recording backend, whose events are compared as hex
 * lines, while a fake view keeps what was shown last. Events pile up in the backend, so a test
 * clears them before the step it wants to see alone.
 */
#include <gtest/gtest.h>

#include <map>

#include "settings/SoundControls.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using testing::Lines;
using testing::Traffic;

class FakeSoundView final : public SoundControlsView {
  public:
    void ShowSelectedInstrument(int index) override { instrument = index; }
    void ShowSliderValue(Slider slider, int value) override { sliders[slider] = value; }

    // Stays at -1, which no program number uses, until a selection is shown.
    int instrument = -1;
    std::map<Slider, int> sliders;
};

// The leading colons pick GoogleTest's namespace, because plain testing here means
// rollavox::testing. The view is declared before the controls that use it, so it is built first
// and destroyed last.
class SoundControlsTest : public ::testing::Test, protected testing::SoundRig {
  protected:
    SoundControlsTest() { OpenPort(); }

    FakeSoundView view;
    SoundControls controls{midi, view};
};

TEST_F(SoundControlsTest, EachSliderSendsItsOwnMessageOnlyWhenItMoves) {
    struct Case {
        const char* what;
        Slider slider;
        int value;
        Lines expected;
    };
    // Pitch travels in the second data byte with the first at 0, so 127 gives 00 7F and the centre
    // is 64. The other sliders put the value last: reverb 40 is hex 28. A move to the resting
    // value sends nothing.
    const Case cases[] = {
        {"modulation up", Slider::Mod, 127, {"B0 01 7F"}},
        {"pitch at the top", Slider::Pitch, 127, {"E0 00 7F"}},
        {"pitch at the bottom", Slider::Pitch, 0, {"E0 00 00"}},
        {"reverb", Slider::Rev, 40, {"B0 5B 28"}},
        {"chorus", Slider::Cho, 93, {"B0 5D 5D"}},
        {"modulation already 0", Slider::Mod, 0, {}},
        {"pitch already centred", Slider::Pitch, 64, {}},
        {"vol sends nothing", Slider::Vol, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.ClearEvents();
        // A new object per case starts with its sliders at rest; the shared one would carry the
        // previous case's positions into the check for moves.
        SoundControls fresh{midi, view};
        fresh.MoveSlider(c.slider, c.value);
        EXPECT_EQ(Traffic(backend), c.expected);
        EXPECT_EQ(fresh.sliderValue(c.slider), c.value);
    }
}

TEST_F(SoundControlsTest, VolIsTheVelocityOfTheNextNoteOn) {
    controls.MoveSlider(Slider::Vol, 100);
    EXPECT_EQ(midi.noteVelocity(), 100);
    midi.NoteOn(60);
    // Test key 0 lands on the default base note 60, hex 3C, so both calls must give the same
    // bytes.
    midi.TestNoteOn(0);
    EXPECT_EQ(Traffic(backend), (Lines{"90 3C 64", "90 3C 64"}));
}

TEST_F(SoundControlsTest, AMoveIsShownOnTheBarAndAStayIsNot) {
    controls.MoveSlider(Slider::Rev, 12);
    controls.MoveSlider(Slider::Cho, 0);
    EXPECT_EQ(view.sliders, (std::map<Slider, int>{{Slider::Rev, 12}}));
}

TEST_F(SoundControlsTest, ChannelResetSendsOnlyForTheSlidersThatWereElsewhere) {
    controls.ResetChannelSliders();
    EXPECT_TRUE(Traffic(backend).empty());

    controls.MoveSlider(Slider::Pitch, 10);
    controls.MoveSlider(Slider::Cho, 5);
    controls.MoveSlider(Slider::Vol, 20);
    backend.ClearEvents();
    controls.ResetChannelSliders();
    // Pitch returns to its centre, 64 or hex 40, and chorus to 0; modulation and reverb were
    // already at rest.
    EXPECT_EQ(Traffic(backend), (Lines{"E0 00 40", "B0 5D 00"}));
    EXPECT_EQ(controls.sliderValue(Slider::Vol), 20);  // not a channel slider

    controls.ResetAllSliders();
    EXPECT_EQ(controls.sliderValue(Slider::Vol), 127);
    EXPECT_EQ(midi.noteVelocity(), 127);
}

// The master volume scales the built-in synthesizer through the backend and sends no MIDI,
// so an external port is not touched; the resets leave it where the user put it.
TEST_F(SoundControlsTest, MasterVolumeScalesTheSynthesizerAndOutlastsResets) {
    EXPECT_EQ(controls.synthVolume(), SoundControls::kSynthVolumeNormal);
    struct Case {
        int level;
        int held;
        double scale;
    };
    // The level is held within 0 to 127 and divided by 100, so 400 is held as 127 and scales by
    // 1.27.
    const Case cases[] = {{50, 50, 0.5}, {127, 127, 1.27}, {0, 0, 0.0},
                          {-5, 0, 0.0},  {400, 127, 1.27}, {100, 100, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        controls.SetSynthVolume(c.level);
        EXPECT_EQ(controls.synthVolume(), c.held);
        EXPECT_EQ(view.sliders[Slider::Synth], c.held);
        EXPECT_DOUBLE_EQ(backend.synthVolume(), c.scale);
    }
    controls.SetSynthVolume(60);
    controls.ResetAllSliders();
    EXPECT_EQ(controls.synthVolume(), 60);
    EXPECT_DOUBLE_EQ(backend.synthVolume(), 0.6);
    EXPECT_EQ(Traffic(backend), (Lines{}));
}

TEST_F(SoundControlsTest, EverySelectionSendsItsProgramEvenWhenAlreadySelected) {
    controls.ResendInstrument();
    EXPECT_TRUE(Traffic(backend).empty());  // nothing selected yet

    controls.SelectInstrument(0);
    controls.SelectInstrument(0);
    controls.SelectInstrument(127);
    controls.ResendInstrument();
    EXPECT_EQ(Traffic(backend), (Lines{"C0 00", "C0 00", "C0 7F", "C0 7F"}));
    EXPECT_EQ(view.instrument, 127);
    EXPECT_EQ(controls.selectedInstrument(), 127);
}

TEST_F(SoundControlsTest, AnotherChannelGetsTheInstrumentAndItsSliders) {
    controls.SelectInstrument(24);
    controls.MoveSlider(Slider::Mod, 50);
    backend.ClearEvents();
    controls.SelectChannel(2);
    EXPECT_EQ(midi.midiChannel(), 2);
    // Program 24 is hex 18. The modulation moved to 50 goes out as 0 on the new channel, and the
    // sliders at rest add nothing.
    EXPECT_EQ(Traffic(backend), (Lines{"C2 18", "B2 01 00"}));
}

}  // namespace
}  // namespace rollavox
