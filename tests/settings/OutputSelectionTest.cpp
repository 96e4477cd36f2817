#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/OutputSelection.h"
#include "sound/MidiResult.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeDialogs.h"
#include "support/FakeTime.h"

namespace rollavox {
namespace {

class FakeMenus final : public OutputMenusView {
  public:
    void SetDeviceItems(const std::vector<std::string>& captions) override { items = captions; }
    void SetDeviceChecked(int item, bool checked) override { checks[item] = checked; }
    void SetInternalSpeakerItemVisible(bool visible) override { internalVisible = visible; }
    void SetSpeakerChecks(bool external, bool internal) override {
        externalChecked = external;
        internalChecked = internal;
    }
    void ShowMidiControls(bool shown) override { midiControls = shown; }

    std::vector<int> CheckedItems() const {
        std::vector<int> checked;
        for (const auto& [item, on] : checks) {
            if (on) {
                checked.push_back(item);
            }
        }
        return checked;
    }

    std::vector<std::string> items;
    std::map<int, bool> checks;
    bool internalVisible = true;
    bool externalChecked = false;
    bool internalChecked = false;
    bool midiControls = true;
};

class FakeControls final : public ChannelControls {
  public:
    explicit FakeControls(MidiOut& midi) : midi_(midi) {}
    void ResendInstrument() override { midi_.SendProgramChange(0, midi_.midiChannel()); }
    void ResetChannelSliders() override { ++sliderResets; }
    int sliderResets = 0;

  private:
    MidiOut& midi_;
};

class OutputSelectionTest : public ::testing::Test {
  protected:
    std::vector<std::string> Sent() const { return backend.MessageHex(); }

    testing::FakeClock time;
    testing::FakeTimer timer;
    RecordingMidiBackend backend{&time};
    MidiOut midi{backend};
    RecordingToneOut tone;
    PlaybackState state;
    StepClock clock{time, timer};
    OsVersion os{OsVersion::kSpeakerFamily};
    FakeMenus menus;
    FakeControls controls{midi};
    testing::FakeDialogs dialogs;
    bool settingsStarted = false;
    bool settingsAvailable = true;
    int quits = 0;
    OutputSelection selection{OutputSelectionParts{midi, backend, tone, state, clock, os, menus,
                                                   controls, dialogs,
                                                   [this] {
                                                       settingsStarted = true;
                                                       return settingsAvailable;
                                                   },
                                                   [this] { ++quits; }}};
};

TEST_F(OutputSelectionTest, ListsTheMapperAndEveryPortAndMovesTheCheckMark) {
    backend.portNames = {"Synth A", "Port B", "Port C"};
    selection.ListDevices();
    EXPECT_EQ(menus.items,
              (std::vector<std::string>{"MIDI Mapper", "Synth A", "Port B", "Port C"}));
    selection.SelectDevice(0);
    EXPECT_EQ(menus.CheckedItems(), std::vector<int>{0});
    selection.SelectDevice(2);
    EXPECT_EQ(menus.CheckedItems(), std::vector<int>{2});
    EXPECT_EQ(selection.midiDeviceId(), 1);
    EXPECT_EQ(backend.openDevice(), 1);
    EXPECT_EQ(controls.sliderResets, 2);
    EXPECT_EQ(Sent().back(), "C0 00");  // the instrument re-sent to the new device
    EXPECT_TRUE(menus.externalChecked);
}

TEST_F(OutputSelectionTest, NoSpeakerItemOutsideTheSpeakerFamily) {
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    selection.ListDevices();
    EXPECT_FALSE(menus.internalVisible);
    selection.SelectDevice(0);
    EXPECT_FALSE(menus.externalChecked);  // the switch to MIDI does nothing there
}

TEST_F(OutputSelectionTest, FailedOpenOnTheSpeakerFamilyOffersTheSpeaker) {
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    selection.ListDevices();
    selection.SelectDevice(0);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Couldn't open MIDI, Return Code 4, the devices may be in use, not working, or not "
              "present. Click YES to view Control Panel, Multimedia, MIDI settings, click NO to "
              "continue, using internal PC speaker for melody only.");
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(state.pcSpeakerMode);
    EXPECT_FALSE(menus.midiControls);
    EXPECT_TRUE(menus.internalChecked);

    selection.SwitchToMidi();
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Speaker Error|MIDI test failed, only the internal PC "
                                       "speaker is available if it exists."});
    EXPECT_TRUE(state.pcSpeakerMode);
}

TEST_F(OutputSelectionTest, FailedOpenElsewhereEndsOnNo) {
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    backend.openResults[kBuiltInSynthDevice] = midi_result::kNoDriver;
    selection.SelectDevice(0);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Couldn't open MIDI, Return Code 6, the devices may be in use, not working, or not "
              "present. Click YES to view Control Panel, Multimedia, MIDI settings, click NO to "
              "end program.");
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(settingsStarted);
    EXPECT_FALSE(state.pcSpeakerMode);
}

TEST_F(OutputSelectionTest, YesStartsTheSoundSettingsAndEnds) {
    backend.openResults[kBuiltInSynthDevice] = midi_result::kNoDriver;
    dialogs.answerYes = true;
    settingsAvailable = false;
    selection.SelectDevice(0);
    EXPECT_TRUE(settingsStarted);
    EXPECT_EQ(dialogs.messages.size(), 1u);  // none installed: said so, then the end
    EXPECT_EQ(quits, 1);
}

TEST_F(OutputSelectionTest, SpeakerSwitchMovesARunningSongAndKeepsItsPlace) {
    selection.ListDevices();
    selection.SelectDevice(0);
    backend.ClearEvents();
    state.currentStep = 17;
    clock.Start(StepMode::Rythm);

    selection.SwitchToSpeaker();
    EXPECT_TRUE(clock.IsRunning(StepMode::SpkRythm));
    EXPECT_EQ(Sent().size(), 99u);
    EXPECT_EQ(Sent().front(), "80 01 00");
    EXPECT_EQ(state.currentStep, 17);

    selection.SwitchToMidi();
    EXPECT_TRUE(clock.IsRunning(StepMode::Rythm));
    EXPECT_FALSE(state.pcSpeakerMode);
    ASSERT_FALSE(tone.calls().empty());
    EXPECT_EQ(tone.calls().back().kind, RecordingToneOut::Kind::Stop);

    clock.Stop();
    clock.Start(StepMode::Melody);
    selection.SwitchToSpeaker();
    EXPECT_TRUE(clock.IsRunning(StepMode::PCSpk));
}

TEST_F(OutputSelectionTest, AVanishedPortIsAFailedOpen) {
    backend.portNames = {"Port A"};
    selection.ListDevices();
    backend.portNames = {"Port B"};
    selection.SelectDevice(1);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions[0].find("Return Code 2,"), std::string::npos);
}

}  // namespace
}  // namespace rollavox
