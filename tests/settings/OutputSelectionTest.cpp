#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "playback/SequencerFixture.h"
#include "settings/OutputSelection.h"
#include "sound/MidiResult.h"
#include "support/FakeDialogs.h"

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

class OutputSelectionTest : public testing::SequencerFixture {
  protected:
    std::vector<std::string> Sent() const { return backend.MessageHex(); }

    FakeMenus menus;
    FakeControls controls{midi};
    testing::FakeDialogs dialogs;
    bool settingsStarted = false;
    bool settingsAvailable = true;
    int quits = 0;
    OutputSelection selection{OutputSelectionParts{midi, backend, tone, state, player, os, menus,
                                                   controls, dialogs,
                                                   [this] {
                                                       settingsStarted = true;
                                                       return settingsAvailable;
                                                   },
                                                   [this] { ++quits; }}};
};

TEST_F(OutputSelectionTest, FindsTheItemOfACaptionAlsoWhenThePortWasNumberedAnew) {
    backend.portNames = {"Keys:Keys MIDI 1 24:0", "Twin:Out 28:0", "Twin:Out 32:0", "Plain"};
    selection.ListDevices();
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"MIDI Mapper", 0},
        {"Keys:Keys MIDI 1 24:0", 1},
        {"Keys:Keys MIDI 1 20:0", 1},  // plugged in again under other numbers
        {"Keys:Keys MIDI 1", 1},
        {"Twin:Out 32:0", 3},
        {"Twin:Out 36:0", std::nullopt},  // two ports could be meant
        {"Plain", 4},
        {"Plain 1:0", 4},
        {"Keys:Keys MIDI 2 24:0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [caption, item] : cases) {
        EXPECT_EQ(selection.ItemOf(caption), item) << caption;
    }
    selection.SelectDevice(3);
    EXPECT_EQ(selection.selectedCaption(), "Twin:Out 32:0");
    selection.SelectDevice(0);
    EXPECT_EQ(selection.selectedCaption(), "MIDI Mapper");
}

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
    Start(StepMode::Accompaniment);

    selection.SwitchToSpeaker();
    EXPECT_EQ(player.runningMode(), StepMode::Accompaniment);
    EXPECT_TRUE(state.pcSpeakerMode);
    EXPECT_EQ(Sent().size(), 99u);
    EXPECT_EQ(Sent().front(), "80 01 00");
    EXPECT_EQ(state.currentStep, 17);

    selection.SwitchToMidi();
    EXPECT_EQ(player.runningMode(), StepMode::Accompaniment);
    EXPECT_FALSE(state.pcSpeakerMode);
    ASSERT_FALSE(tone.calls().empty());
    EXPECT_EQ(tone.calls().back().kind, RecordingToneOut::Kind::Stop);
}

// The switch starts the steps anew: the next one sounds on the new output a whole interval after
// the switch, and one that was handling window events when it came ends at once. Choosing the
// output already in use moves nothing.
TEST_F(OutputSelectionTest, ASwitchedSongStepsOnAWholeIntervalLater) {
    selection.ListDevices();
    selection.SelectDevice(0);
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\n[2]\n1=62\n2=64\n[3]\n1=65\n[4]\n1=67\n");
    backend.ClearEvents();
    Start(StepMode::Accompaniment);
    RunUntil(150);
    selection.SwitchToMidi();
    RunUntil(250);
    selection.SwitchToSpeaker();
    RunUntil(400);
    onPump = [this] {
        onPump = nullptr;
        selection.SwitchToMidi();  // while step 4 darkens step 3's keys
    };
    RunUntil(600);

    std::vector<std::string> notesOn;
    for (const std::string& note : Notes()) {
        if (note.find(" on ") != std::string::npos) {
            notesOn.push_back(note);
        }
    }
    EXPECT_EQ(notesOn,
              (std::vector<std::string>{"100 on 60", "200 on 62", "200 on 64", "550 on 67"}));
    std::vector<std::pair<float, long long>> tones;
    for (const auto& call : tone.calls()) {
        if (call.kind == RecordingToneOut::Kind::Play) {
            tones.emplace_back(
                call.frequencyHz,
                std::chrono::duration_cast<testing::milliseconds>(call.time).count());
        }
    }
    EXPECT_EQ(tones, (std::vector<std::pair<float, long long>>{{347.0f, 350}}));  // step 3's 65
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
